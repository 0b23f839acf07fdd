// What the sequencer's start-up step asks of CSV logging, held until logging
// itself is built: the default file name and a start that starts nothing.
#pragma once

#include "core/ProgramFolder.h"
#include "core/Services.h"

namespace korvel {

class LoggingStandIn {
public:
    LoggingStandIn(ProgramFolder folder, const Clock& clock);

    // Command1_Click(0), the Start button; no rows are written yet.
    void start();
    // DefaultLogFileName(): Logging/yyyy/MM/<y_m_d_h_m_s>.csv below the
    // program folder, numbers of the name unpadded.
    QString defaultLogFileName() const;

private:
    ProgramFolder folder_;
    const Clock& clock_;
};

} // namespace korvel
