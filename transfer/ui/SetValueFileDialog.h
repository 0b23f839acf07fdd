// The file dialogs of the set-value dialogs: data files (*.dat) in the
// Setdata folder. The overwrite question is the program's own, so the file
// dialog does not ask it too.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace korvel {

std::optional<QString> ChooseSetValueFileToSave(QWidget* parent, const QString& folder);
std::optional<QString> ChooseSetValueFileToOpen(QWidget* parent, const QString& folder);

} // namespace korvel
