// Some captions of the string table end in a line break. On a button the
// break would stand as an empty second line, doubling its height and pushing
// the text up, so buttons show their captions without it.
#pragma once

#include <QString>

namespace korvel {

QString ButtonCaption(QString text);

} // namespace korvel
