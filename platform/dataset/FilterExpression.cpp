#include "platform/dataset/FilterExpression.h"

#include "platform/dataset/DataSetError.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace vitralo {

namespace {

enum class TokenKind { End, Name, Text, Number, Symbol };

struct Token {
    TokenKind Kind = TokenKind::End;
    QString Text;
    int Position = 0;
};

bool IsKeyword(const Token& token, const char* word)
{
    return token.Kind == TokenKind::Name && token.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const Token& token, const char* symbol)
{
    return token.Kind == TokenKind::Symbol && token.Text == QLatin1String(symbol);
}

// '%' matches any run, '_' one character; exact comparison otherwise.
bool LikeMatches(const QString& text, const QString& pattern)
{
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('_') || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool IsTrue(const QVariant& value)
{
    if (IsNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    try {
        return ConvertFieldValue(ftBoolean, 0, value).toBool();
    } catch (const EDatabaseError&) {
        return false;
    }
}

} // namespace

struct TFilterExpression::TNode {
    virtual ~TNode() = default;
    virtual QVariant Eval(const std::vector<QVariant>& record) const = 0;
    virtual bool IsLiteral() const { return false; }
    virtual TFieldType FieldType() const { return ftUnknown; } // of a field or a function of one
    virtual void Coerce(TFieldType) { }
};

namespace {

using TNode = TFilterExpression::TNode;
using TNodePtr = std::unique_ptr<TNode>;

struct LiteralNode : TNode {
    explicit LiteralNode(QVariant value) : Value(std::move(value)) { }
    QVariant Eval(const std::vector<QVariant>&) const override { return Value; }
    bool IsLiteral() const override { return true; }
    void Coerce(TFieldType type) override { Value = ConvertFieldValue(type, 0, Value); }
    QVariant Value;
};

struct FieldNode : TNode {
    FieldNode(int index, TFieldType type) : Index(static_cast<size_t>(index)), Type(type) { }
    QVariant Eval(const std::vector<QVariant>& record) const override { return record[Index]; }
    TFieldType FieldType() const override { return Type; }
    size_t Index;
    TFieldType Type;
};

struct CaseNode : TNode {
    CaseNode(TNodePtr operand, bool upper) : Operand(std::move(operand)), Upper(upper) { }
    QVariant Eval(const std::vector<QVariant>& record) const override
    {
        const QVariant value = Operand->Eval(record);
        if (IsNull(value))
            return {};
        const QString text = FieldValueText(value);
        return Upper ? text.toUpper() : text.toLower();
    }
    TFieldType FieldType() const override { return ftWideString; }
    TNodePtr Operand;
    bool Upper;
};

struct CompareNode : TNode {
    CompareNode(QString op, TNodePtr left, TNodePtr right)
        : Op(std::move(op)), Left(std::move(left)), Right(std::move(right))
    {
    }
    QVariant Eval(const std::vector<QVariant>& record) const override
    {
        const QVariant a = Left->Eval(record);
        const QVariant b = Right->Eval(record);
        if (IsNull(a) || IsNull(b))
            return false;
        const int c = CompareFieldValues(a, b);
        if (Op == QLatin1String("="))
            return c == 0;
        if (Op == QLatin1String("<>") || Op == QLatin1String("!="))
            return c != 0;
        if (Op == QLatin1String("<"))
            return c < 0;
        if (Op == QLatin1String("<="))
            return c <= 0;
        if (Op == QLatin1String(">"))
            return c > 0;
        return c >= 0;
    }
    QString Op;
    TNodePtr Left, Right;
};

struct LikeNode : TNode {
    LikeNode(TNodePtr value, TNodePtr pattern) : Value(std::move(value)), Pattern(std::move(pattern)) { }
    QVariant Eval(const std::vector<QVariant>& record) const override
    {
        const QVariant value = Value->Eval(record);
        const QVariant pattern = Pattern->Eval(record);
        if (IsNull(value) || IsNull(pattern))
            return false;
        return LikeMatches(FieldValueText(value), FieldValueText(pattern));
    }
    TNodePtr Value, Pattern;
};

struct IsNullNode : TNode {
    explicit IsNullNode(TNodePtr operand) : Operand(std::move(operand)) { }
    QVariant Eval(const std::vector<QVariant>& record) const override { return IsNull(Operand->Eval(record)); }
    TNodePtr Operand;
};

// The constants of an IN list, all whole numbers or all texts, looked up
// instead of walked: ticking orders one by one filters on "IDCom IN (...)" with
// a longer list each time, and walking it for every row made each tick cost
// rows times orders.
class TConstantSet {
public:
    // Empty when the list holds anything else: such a list is walked.
    static std::optional<TConstantSet> Of(const std::vector<QVariant>& values)
    {
        TConstantSet set;
        for (const QVariant& value : values) {
            if (IsNull(value))
                continue; // matches nothing
            if (IsWholeNumber(value))
                set.FNumbers.push_back(value.toLongLong());
            else if (value.typeId() == QMetaType::QString)
                set.FTexts.insert(value.toString());
            else
                return std::nullopt;
        }
        if (!set.FNumbers.empty() && !set.FTexts.isEmpty())
            return std::nullopt;
        std::sort(set.FNumbers.begin(), set.FNumbers.end());
        return set;
    }

    // Whether `value` equals a constant, as the list's comparison says; empty
    // for a value of another kind, which is compared the long way.
    std::optional<bool> Contains(const QVariant& value) const
    {
        if (IsWholeNumber(value) && FTexts.isEmpty())
            return std::binary_search(FNumbers.begin(), FNumbers.end(), value.toLongLong());
        if (value.typeId() == QMetaType::QString && FNumbers.empty())
            return FTexts.contains(*static_cast<const QString*>(value.constData()));
        return std::nullopt;
    }

private:
    static bool IsWholeNumber(const QVariant& value)
    {
        return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
    }

    std::vector<qlonglong> FNumbers;
    QSet<QString> FTexts;
};

struct InNode : TNode {
    // Once the list is read and its constants converted to the value's type.
    void IndexConstants()
    {
        std::vector<QVariant> values;
        for (const TNodePtr& item : Items) {
            if (!item->IsLiteral())
                return;
            values.push_back(item->Eval({}));
        }
        Constants = TConstantSet::Of(values);
    }

    QVariant Eval(const std::vector<QVariant>& record) const override
    {
        const QVariant value = Value->Eval(record);
        if (IsNull(value))
            return false;
        if (Constants)
            if (const std::optional<bool> found = Constants->Contains(value))
                return *found;
        for (const auto& item : Items) {
            const QVariant candidate = item->Eval(record);
            if (!IsNull(candidate) && CompareFieldValues(value, candidate) == 0)
                return true;
        }
        return false;
    }
    TNodePtr Value;
    std::vector<TNodePtr> Items;
    std::optional<TConstantSet> Constants;
};

struct NotNode : TNode {
    explicit NotNode(TNodePtr operand) : Operand(std::move(operand)) { }
    QVariant Eval(const std::vector<QVariant>& record) const override { return !IsTrue(Operand->Eval(record)); }
    TNodePtr Operand;
};

// A run of operands joined by one operator, held side by side: a long
// "a OR b OR c ..." stays one level deep for evaluation and destruction.
struct LogicNode : TNode {
    explicit LogicNode(bool isAnd) : And(isAnd) { }
    QVariant Eval(const std::vector<QVariant>& record) const override
    {
        for (const TNodePtr& operand : Operands)
            if (IsTrue(operand->Eval(record)) != And)
                return !And;
        return And;
    }
    bool And;
    std::vector<TNodePtr> Operands;
};

class Parser {
public:
    Parser(const QString& text, const TFieldDefs& fields) : FText(text), FFields(fields) { Tokenize(); }

    TNodePtr ParseAll()
    {
        TNodePtr root = ParseOr();
        if (Peek().Kind != TokenKind::End)
            Fail(QStringLiteral("'%1' nu era asteptat").arg(Peek().Text), Peek().Position);
        return root;
    }

private:
    [[noreturn]] void Fail(const QString& what, int position) const
    {
        throw EDatabaseError(QStringLiteral("Expresia de filtrare nu este corecta la pozitia %1: %2 (in \"%3\").")
                                 .arg(position + 1)
                                 .arg(what, FText));
    }

    void Tokenize()
    {
        int i = 0;
        const int n = static_cast<int>(FText.size());
        while (i < n) {
            const QChar c = FText[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token token;
            token.Position = i;
            const bool nationalText =
                (c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && FText[i + 1] == QLatin1Char('\'');
            if (c == QLatin1Char('\'') || nationalText) {
                if (nationalText)
                    ++i;
                ++i;
                QString text;
                bool closed = false;
                while (i < n) {
                    if (FText[i] == QLatin1Char('\'')) {
                        if (i + 1 < n && FText[i + 1] == QLatin1Char('\'')) {
                            text += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    text += FText[i++];
                }
                if (!closed)
                    Fail(QStringLiteral("textul nu este inchis cu apostrof"), token.Position);
                token.Kind = TokenKind::Text;
                token.Text = text;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && FText[i + 1].isDigit())) {
                int start = i;
                while (i < n && (FText[i].isDigit() || FText[i] == QLatin1Char('.')))
                    ++i;
                if (i < n && (FText[i] == QLatin1Char('e') || FText[i] == QLatin1Char('E'))) {
                    ++i;
                    if (i < n && (FText[i] == QLatin1Char('-') || FText[i] == QLatin1Char('+')))
                        ++i;
                    while (i < n && FText[i].isDigit())
                        ++i;
                }
                token.Kind = TokenKind::Number;
                token.Text = FText.mid(start, i - start);
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int start = i;
                while (i < n && (FText[i].isLetterOrNumber() || FText[i] == QLatin1Char('_')))
                    ++i;
                token.Kind = TokenKind::Name;
                token.Text = FText.mid(start, i - start);
            } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
                const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
                const int end = static_cast<int>(FText.indexOf(close, i + 1));
                if (end < 0)
                    Fail(QStringLiteral("numele campului nu este inchis"), i);
                token.Kind = TokenKind::Name;
                token.Text = FText.mid(i + 1, end - i - 1);
                token.Position = -1 - i; // a quoted name is never a keyword
                i = end + 1;
            } else {
                static const char* const symbols[] = {"<=", ">=", "<>", "!=", "=", "<", ">", "(", ")", ",", "-"};
                bool found = false;
                for (const char* symbol : symbols) {
                    const QLatin1String s(symbol);
                    if (FText.mid(i, s.size()) == s) {
                        token.Kind = TokenKind::Symbol;
                        token.Text = s;
                        i += static_cast<int>(s.size());
                        found = true;
                        break;
                    }
                }
                if (!found)
                    Fail(QStringLiteral("caracterul '%1' nu era asteptat").arg(c), i);
            }
            FTokens.push_back(token);
        }
        Token end;
        end.Position = n;
        FTokens.push_back(end);
    }

    const Token& Peek(int ahead = 0) const
    {
        return FTokens[std::min(FPos + static_cast<size_t>(ahead), FTokens.size() - 1)];
    }
    Token Take() { return FTokens[std::min(FPos++, FTokens.size() - 1)]; }
    bool IsWord(const Token& token, const char* word) const { return token.Position >= 0 && IsKeyword(token, word); }
    int Pos(const Token& token) const { return token.Position >= 0 ? token.Position : -1 - token.Position; }

    void Expect(const char* symbol)
    {
        if (!IsSymbol(Peek(), symbol))
            Fail(QStringLiteral("lipseste '%1'").arg(QLatin1String(symbol)), Pos(Peek()));
        Take();
    }

    TNodePtr ParseOr() { return ParseRun("OR", &Parser::ParseAnd); }
    TNodePtr ParseAnd() { return ParseRun("AND", &Parser::ParseNot); }

    // Operands joined by `word`; one operand stands alone.
    TNodePtr ParseRun(const char* word, TNodePtr (Parser::*operand)())
    {
        TNodePtr first = (this->*operand)();
        if (!IsWord(Peek(), word))
            return first;
        auto run = std::make_unique<LogicNode>(std::strcmp(word, "AND") == 0);
        run->Operands.push_back(std::move(first));
        while (IsWord(Peek(), word)) {
            Take();
            run->Operands.push_back((this->*operand)());
        }
        return run;
    }

    // Every nesting (a parenthesis, NOT, LOWER or UPPER) passes here, so the
    // depth of the parse, of the tree and of its evaluation stays bounded.
    TNodePtr ParseNot()
    {
        if (FDepth >= MaxFilterDepth)
            Fail(QStringLiteral("depaseste %1 niveluri de imbricare").arg(MaxFilterDepth), Pos(Peek()));
        ++FDepth;
        TNodePtr node;
        if (IsWord(Peek(), "NOT")) {
            Take();
            node = std::make_unique<NotNode>(ParseNot());
        } else {
            node = ParsePredicate();
        }
        --FDepth;
        return node;
    }

    // A literal compared with a field takes the field's type.
    void Match(TNode& a, TNode& b, int position)
    {
        auto coerce = [&](TNode& literal, const TNode& other) {
            if (!literal.IsLiteral() || other.FieldType() == ftUnknown)
                return;
            try {
                literal.Coerce(other.FieldType());
            } catch (const EDatabaseError& error) {
                Fail(error.Message(), position);
            }
        };
        coerce(a, b);
        coerce(b, a);
    }

    TNodePtr ParsePredicate()
    {
        TNodePtr left = ParseOperand();
        const Token& next = Peek();
        const int position = Pos(next);
        if (next.Kind == TokenKind::Symbol &&
            (next.Text == QLatin1String("=") || next.Text == QLatin1String("<>") || next.Text == QLatin1String("!=") ||
                next.Text == QLatin1String("<") || next.Text == QLatin1String("<=") ||
                next.Text == QLatin1String(">") || next.Text == QLatin1String(">="))) {
            const QString op = Take().Text;
            TNodePtr right = ParseOperand();
            Match(*left, *right, position);
            return std::make_unique<CompareNode>(op, std::move(left), std::move(right));
        }
        bool negate = false;
        if (IsWord(next, "NOT") && (IsWord(Peek(1), "LIKE") || IsWord(Peek(1), "IN"))) {
            Take();
            negate = true;
        }
        TNodePtr result;
        if (IsWord(Peek(), "LIKE")) {
            Take();
            result = std::make_unique<LikeNode>(std::move(left), ParseOperand());
        } else if (IsWord(Peek(), "IN")) {
            Take();
            auto in = std::make_unique<InNode>();
            Expect("(");
            do {
                TNodePtr item = ParseOperand();
                Match(*left, *item, position);
                in->Items.push_back(std::move(item));
                if (!IsSymbol(Peek(), ","))
                    break;
                Take();
            } while (true);
            Expect(")");
            in->Value = std::move(left);
            in->IndexConstants();
            result = std::move(in);
        } else if (IsWord(Peek(), "IS")) {
            Take();
            if (IsWord(Peek(), "NOT")) {
                Take();
                negate = true;
            }
            if (!IsWord(Peek(), "NULL"))
                Fail(QStringLiteral("dupa IS trebuie sa urmeze NULL"), Pos(Peek()));
            Take();
            result = std::make_unique<IsNullNode>(std::move(left));
        } else {
            return left;
        }
        if (negate)
            result = std::make_unique<NotNode>(std::move(result));
        return result;
    }

    TNodePtr ParseOperand()
    {
        const Token token = Take();
        const int position = Pos(token);
        switch (token.Kind) {
        case TokenKind::End:
            Fail(QStringLiteral("expresia se termina prea devreme"), position);
        case TokenKind::Text:
            return std::make_unique<LiteralNode>(token.Text);
        case TokenKind::Number:
            return NumberNode(token.Text, false, position);
        case TokenKind::Symbol:
            if (token.Text == QLatin1String("(")) {
                TNodePtr inner = ParseOr();
                Expect(")");
                return inner;
            }
            if (token.Text == QLatin1String("-") && Peek().Kind == TokenKind::Number)
                return NumberNode(Take().Text, true, position);
            Fail(QStringLiteral("'%1' nu era asteptat").arg(token.Text), position);
        case TokenKind::Name:
            break;
        }
        if (IsWord(token, "NULL"))
            return std::make_unique<LiteralNode>(QVariant());
        if (IsWord(token, "TRUE") || IsWord(token, "FALSE"))
            return std::make_unique<LiteralNode>(IsWord(token, "TRUE"));
        if ((IsWord(token, "LOWER") || IsWord(token, "UPPER")) && IsSymbol(Peek(), "(")) {
            Take();
            TNodePtr operand = ParseOr();
            Expect(")");
            return std::make_unique<CaseNode>(std::move(operand), IsWord(token, "UPPER"));
        }
        for (const char* reserved : {"AND", "OR", "NOT", "LIKE", "IN", "IS"})
            if (IsWord(token, reserved))
                Fail(QStringLiteral("'%1' nu era asteptat").arg(token.Text), position);
        const int index = FFields.IndexOf(token.Text);
        if (index < 0)
            Fail(QStringLiteral("campul '%1' nu exista").arg(token.Text), position);
        return std::make_unique<FieldNode>(index, FFields[index].DataType);
    }

    TNodePtr NumberNode(const QString& text, bool negative, int position)
    {
        bool ok = false;
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            const qlonglong value = text.toLongLong(&ok);
            if (ok)
                return std::make_unique<LiteralNode>(negative ? -value : value);
        }
        const double value = text.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("numarul '%1' nu este valid").arg(text), position);
        return std::make_unique<LiteralNode>(negative ? -value : value);
    }

    QString FText;
    const TFieldDefs& FFields;
    std::vector<Token> FTokens;
    size_t FPos = 0;
    int FDepth = 0;
};

} // namespace

TFilterExpression::TFilterExpression(const QString& text, const TFieldDefs& fields)
{
    if (!text.trimmed().isEmpty())
        FRoot = Parser(text, fields).ParseAll();
}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(const std::vector<QVariant>& record) const
{
    return !FRoot || IsTrue(FRoot->Eval(record));
}

} // namespace vitralo
