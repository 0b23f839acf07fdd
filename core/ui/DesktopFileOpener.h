// The desktop's own way of opening a file: QDesktopServices, which on Linux
// runs xdg-open (or a browser it finds) with the file.
#pragma once

#include "core/program/FileOpener.h"

namespace korvel {

class DesktopFileOpener : public FileOpener {
public:
    bool openFile(const QString& path) override;
};

} // namespace korvel
