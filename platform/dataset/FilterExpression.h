#pragma once

#include "platform/dataset/Field.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace vitralo {

// Deeper nesting is refused: the parser and the evaluation recurse once per level.
inline constexpr int MaxFilterDepth = 200;

// A parsed filter text, evaluated against records of given field definitions.
//
// Grammar (keywords and field names ignore case):
//   expr       := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | predicate
//   predicate  := operand [ (= | <> | != | < | <= | > | >=) operand
//                          | [NOT] LIKE operand | IS [NOT] NULL
//                          | [NOT] IN ( operand { , operand } ) ]
//   operand    := ( expr ) | [-]number | 'text' | N'text' | TRUE | FALSE | NULL
//               | LOWER( operand ) | UPPER( operand ) | field
//   field      := name | [name with blanks] | "name"
// Texts double an embedded quote (''). Numbers use '.' as decimal separator.
// A text compared with a date field is read as an ISO date ("2024-03-01" or
// "2024-03-01 10:30:00"). LIKE takes % for any run and _ for one character
// and compares texts exactly (use LOWER/UPPER to ignore case). A comparison,
// LIKE or IN with a Null operand is false; NOT turns false into true.
// An empty text matches every record. Parentheses, NOT, LOWER and UPPER nest
// at most MaxFilterDepth levels deep.
class TFilterExpression {
public:
    // Raises EDatabaseError naming the problem and its position.
    TFilterExpression(const QString& text, const TFieldDefs& fields);
    ~TFilterExpression();

    bool Matches(const std::vector<QVariant>& record) const;

    struct TNode;

private:
    std::unique_ptr<TNode> FRoot;
};

} // namespace vitralo
