// Writing every byte to a descriptor: a write may take only part of them, or
// be interrupted by a signal before it takes any.
#pragma once

#include <QByteArray>

namespace korvel {

// False on an error (errno says which); true once every byte went.
bool WriteAll(int fd, const QByteArray& bytes);

} // namespace korvel
