/*
 * Keeps the current values in a map and logs each set separately, while a depth counter and a flag
 * decide what counts as a file write.
 */
#include "tests/support/MemorySettingsStore.h"

#include <utility>

namespace korvel::test {

QString MemorySettingsStore::get(const QString& section, const QString& key, const QString& def) const
{
    return values_.value({section, key}, def);
}

void MemorySettingsStore::set(const QString& section, const QString& key, const QString& value)
{
    values_.insert({section, key}, value);
    writes_.append({section, key, value});
    if (burstDepth_ > 0)
        burstWrote_ = true;
    else
        ++fileWrites_;
}

void MemorySettingsStore::endBurst()
{
    // With two nested bursts, the first end leaves depth 1 and counts nothing; the second reaches
    // 0 and counts one write if anything was set. The exchange also clears the flag for the next
    // burst.
    if (burstDepth_ > 0 && --burstDepth_ == 0 && std::exchange(burstWrote_, false))
        ++fileWrites_;
}

bool MemorySettingsStore::contains(const QString& section, const QString& key) const
{
    return values_.contains({section, key});
}

QList<QString> MemorySettingsStore::keys(const QString& section) const
{
    QList<QString> list;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        if (it.key().first == section)
            list.append(it.key().second);
    }
    return list;
}

} // namespace korvel::test
