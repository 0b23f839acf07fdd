// The settings store in memory, with a record of what was written.
#pragma once

#include "core/Services.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace korvel::test {

class MemorySettingsStore : public SettingsStore {
public:
    struct Write {
        QString section;
        QString key;
        QString value;
    };

    QString get(const QString& section, const QString& key, const QString& def) const override;
    void set(const QString& section, const QString& key, const QString& value) override;
    void beginBurst() override { ++burstDepth_; }
    void endBurst() override;

    bool contains(const QString& section, const QString& key) const;
    // Every set, in order.
    const QList<Write>& writes() const { return writes_; }
    // The keys of a section that hold a value.
    QList<QString> keys(const QString& section) const;
    void clearWrites()
    {
        writes_.clear();
        fileWrites_ = 0;
    }
    // How often a store on a file would have written it: once per set
    // outside a burst, once per outermost burst that set something.
    int fileWrites() const { return fileWrites_; }

private:
    QMap<QPair<QString, QString>, QString> values_;
    QList<Write> writes_;
    int burstDepth_ = 0;
    bool burstWrote_ = false;
    int fileWrites_ = 0;
};

} // namespace korvel::test
