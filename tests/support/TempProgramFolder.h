// A temporary program folder for one test: a copy of the shipped data files
// (from the sources, not the build's program folder, whose channel names the
// user may have edited), its own XDG_CONFIG_HOME, and the English locale
// variables. The environment is restored when it goes.
#pragma once

#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace korvel::test {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // Empty when the folder was made and every data file copied.
    const QString& error() const { return error_; }

    QString path() const;
    ProgramFolder folder() const { return ProgramFolder(path()); }
    QString filePath(const QString& name) const;
    // The XDG_CONFIG_HOME the test runs with.
    QString configHome() const;
    // The settings file that the program's store uses under that home.
    QString settingsFile() const;

    // Names of the data files that ship beside the program.
    static QStringList shippedDataFiles();

private:
    QTemporaryDir dir_;
    QString error_;
    QList<QPair<QByteArray, std::optional<QByteArray>>> savedEnvironment_;
};

// A test with its own program folder and settings home.
class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.error().isEmpty()) << program.error().toStdString(); }

    TempProgramFolder program;
};

} // namespace korvel::test
