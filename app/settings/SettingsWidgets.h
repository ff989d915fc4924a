#pragma once

// Small builders the pages of the settings window share.

#include <QString>
#include <QWidget>

class QCheckBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QSpinBox;

namespace vitralo {

// Names the widget (the name is also the ini key of the control) and returns it.
template <class T> T* Numit(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* Edit(const char* name, QWidget* parent);
QCheckBox* Bifa(const char* name, const QString& caption, QWidget* parent);
QSpinBox* Spin(const char* name, int minimum, int maximum, QWidget* parent);
// The row of "OK" (Button1, accepts) and "Anuleaza" (Button4, rejects) at the foot of a dialog.
QHBoxLayout* ButoaneOKAnuleaza(QDialog& dialog, QPushButton*& ok, QPushButton*& anuleaza);

} // namespace vitralo
