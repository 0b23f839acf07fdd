/*
 * Runs one modal QFileDialog for both saving and opening; the two public functions differ in the
 * accept mode they pass to choose(), and a cancelled dialog comes back as an empty optional.
 */
#include "transfer/ui/SetValueFileDialog.h"

#include "core/Services.h"

#include <QFileDialog>

namespace korvel {

namespace {

std::optional<QString> choose(QWidget* parent, const QString& folder, const Strings& strings,
                              QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setAcceptMode(mode);
    // Saving has to accept a name that does not exist yet, while opening insists on an existing
    // file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDirectory(folder);
    dialog.setNameFilter(strings.text(925_sid) + QStringLiteral(" (*.dat)"));
    // A name typed without an extension gets one, so "abc" is returned as "abc.dat" and the
    // caller's overwrite question concerns the final name.
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    // exec() blocks until the dialog closes. An accepted dialog without a selection is treated
    // like a cancel, which also keeps constFirst() off an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> ChooseSetValueFileToSave(QWidget* parent, const QString& folder,
                                                const Strings& strings)
{
    return choose(parent, folder, strings, QFileDialog::AcceptSave);
}

std::optional<QString> ChooseSetValueFileToOpen(QWidget* parent, const QString& folder,
                                                const Strings& strings)
{
    return choose(parent, folder, strings, QFileDialog::AcceptOpen);
}

} // namespace korvel
