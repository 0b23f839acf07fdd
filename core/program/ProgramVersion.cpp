/*
 * Wraps the build's MONITOR_VERSION macro, which must be a string literal.
 */
#include "core/program/ProgramVersion.h"

namespace korvel {

QString ProgramVersion()
{
    return QStringLiteral(MONITOR_VERSION);
}

} // namespace korvel
