// The container's saved data of the chart control: key, value and default
// per persisted property. An absent key reads as its default.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace korvel {

class ChartPropertyBag {
public:
    QVariant read(const QString& key, const QVariant& def) const
    {
        for (const auto& [k, v] : values_)
            if (k == key)
                return v;
        return def;
    }
    // Keeps the order of writing; a key written again takes the new value.
    void write(const QString& key, const QVariant& value, const QVariant& /*def*/)
    {
        for (auto& entry : values_)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        values_.append({key, value});
    }
    const QList<QPair<QString, QVariant>>& entries() const { return values_; }

private:
    QList<QPair<QString, QVariant>> values_;
};

} // namespace korvel
