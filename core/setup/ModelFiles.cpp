/*
 * Cuts the fixed-width lines of a model file into a unit's model tables. ReadModelFile empties the
 * tables only after the file has been read, so a failed read leaves them as they were, then passes
 * the lines one by one to StoreModelLine. The half found by ModelHalfFor decides which lines fill
 * everything but the defaults.
 */
#include "core/setup/ModelFiles.h"

#include "core/DataModel.h"

namespace korvel {

namespace {

// Fixed columns of a model-file line (0-based start, length; -1 = to the end).
struct Column {
    qsizetype start;
    qsizetype length;
};
constexpr Column ValidColumn{0, 1};
constexpr Column LabelColumn{2, 3};
constexpr Column LowColumn{7, 6};
constexpr Column HighColumn{14, 6};
constexpr Column DefaultColumn{21, 6};
constexpr Column NameColumn{28, -1};

// A short line gives a short or empty field, never an error.
QString field(const QString& line, Column c)
{
    // mid() cuts a length that runs past the end and gives an empty string for a start beyond it.
    return line.mid(c.start, c.length);
}

} // namespace

ModelHalf ModelHalfFor(const Strings& strings)
{
    // The comparison is exact: any other caption text selects the Japanese half.
    return strings.text(257_sid) == QStringLiteral("Instrument condition setting display")
               ? ModelHalf::English
               : ModelHalf::Japanese;
}

QString ModelFileName(const QString& modelName)
{
    return modelName + QStringLiteral(".dat");
}

void ClearModelTables(DataModel& model, int unit)
{
    // Rows from 192 on are emptied here but never filled by StoreModelLine.
    for (int r = ModelRows.low; r <= ModelRows.high; ++r) {
        model.ItemValid(unit, r).clear();
        model.ItemLabel(unit, r).clear();
        model.TypeRangeLow(unit, r).clear();
        model.TypeRangeHigh(unit, r).clear();
        model.ItemDefault(unit, r).clear();
        model.ItemName(unit, r).clear();
    }
}

void StoreModelLine(DataModel& model, int unit, int lineIndex, const QString& line, ModelHalf half)
{
    if (lineIndex < 0 || lineIndex >= 2 * ModelHalfLines)
        return;
    const bool japaneseLine = lineIndex < ModelHalfLines;
    const int row = japaneseLine ? lineIndex : lineIndex - ModelHalfLines;

    // Defaults come from the Japanese half in either language.
    if (japaneseLine)
        model.ItemDefault(unit, row) = field(line, DefaultColumn);

    if (japaneseLine != (half == ModelHalf::Japanese))
        return;
    model.ItemValid(unit, row) = field(line, ValidColumn);
    model.ItemLabel(unit, row) = field(line, LabelColumn);
    model.TypeRangeLow(unit, row) = field(line, LowColumn);
    model.TypeRangeHigh(unit, row) = field(line, HighColumn);
    model.ItemName(unit, row) = field(line, NameColumn);
}

ReadResult ReadModelList(const ProgramFolder& folder, Language language)
{
    ReadResult read = AnsiText(codePageFor(language)).readLines(folder.filePath(ModelListFileName));
    if (read.lines.size() > ModelListMax)
        read.lines.resize(ModelListMax);
    return read;
}

FileStatus ReadModelFile(DataModel& model, int unit, const ProgramFolder& folder,
                         const QString& modelName, Language language, ModelHalf half)
{
    const auto path = folder.safeFilePath(ModelFileName(modelName));
    if (!path)
        return FileStatus::NotFound;
    const ReadResult read = AnsiText(codePageFor(language)).readLines(*path);
    if (!read.ok())
        return read.status;
    // A file with fewer lines leaves rows untouched, which would otherwise keep the previous
    // model's values.
    ClearModelTables(model, unit);
    for (int l = 0; l < read.lines.size() && l < 2 * ModelHalfLines; ++l)
        StoreModelLine(model, unit, l, read.lines.at(l), half);
    return FileStatus::Ok;
}

} // namespace korvel
