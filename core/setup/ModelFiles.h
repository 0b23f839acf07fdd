// The model list "TypeFile.dat" and the model files "<model>.dat" that ship
// beside the program, and how their lines fill a unit's model tables.
//
// A model file has 384 lines: lines 0..191 the Japanese half, 192..383 the
// English half; line n of a half describes row n. Fixed columns (1-based
// character positions): 1 ItemValid, 3-5 ItemLabel, 8-13 TypeRangeLow,
// 15-20 TypeRangeHigh, 22-27 ItemDefault, 29.. ItemName; taken untrimmed.
#pragma once

#include "core/text/AnsiText.h"
#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace korvel {

struct DataModel;

inline constexpr int ModelHalfLines = 192; // lines per half of a model file
inline const QString ModelListFileName = QStringLiteral("TypeFile.dat");

// The half that names, labels, validity and ranges come from. Defaults
// always come from the Japanese half.
enum class ModelHalf { Japanese, English };

// English when the set-up dialog's caption (string 257) is the English text.
ModelHalf ModelHalfFor(const Strings& strings);

// "<model>.dat", blanks of the name kept.
QString ModelFileName(const QString& modelName);

// Empties rows 0..383 of every model table of the unit.
void ClearModelTables(DataModel& model, int unit);

// Line `lineIndex` (0-based) of a model file into the unit's rows by the half
// rule. Lines from 384 on contribute nothing.
void StoreModelLine(DataModel& model, int unit, int lineIndex, const QString& line, ModelHalf half);

// The names of the model list: its first 20 lines, with the read's status.
ReadResult ReadModelList(const ProgramFolder& folder, Language language);

// Reads the model file of `modelName` into the unit's own copy of the tables,
// emptied first. The read's status; NotFound also when the name would lead
// out of the program folder.
FileStatus ReadModelFile(DataModel& model, int unit, const ProgramFolder& folder,
                         const QString& modelName, Language language, ModelHalf half);

} // namespace korvel
