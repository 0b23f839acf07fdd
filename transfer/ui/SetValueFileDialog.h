// The file dialogs of the set-value dialogs: data files (*.dat) in the
// Setdata folder, their filter named in the running language. The overwrite
// question is the program's own, so the file dialog does not ask it too.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace korvel {

class Strings;

std::optional<QString> ChooseSetValueFileToSave(QWidget* parent, const QString& folder,
                                                const Strings& strings);
std::optional<QString> ChooseSetValueFileToOpen(QWidget* parent, const QString& folder,
                                                const Strings& strings);

} // namespace korvel
