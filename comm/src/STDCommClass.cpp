/*
 * Lets a host exchange requests and replies with a device over a serial port, using settings that
 * it hands over as texts and numbers. PortOpen checks the stored texts and opens the device,
 * RWcomm builds a frame for the selected protocol and repeats the attempt until a reply comes, and
 * PortClose lets pending output leave first. Buffer sizes, threshold, flow and port number live in
 * the SerialPort too, and their getters read them back from there. RWcomm and RecvBufClear share
 * the record of owed replies, which a new open empties.
 */
#include "STDCommClass.h"

#include "ComErrors.h"
#include "Frame.h"
#include "LiveObjects.h"
#include "ReplyFields.h"
#include "SettingsCheck.h"
#include "Transaction.h"

#include <algorithm>
#include <cstdio>

namespace korvel {

namespace {

const char* const kNoCtsMessage = "Communications port cannot be opend.(通信ポートをオープン出来ません！)";
constexpr Millis kCloseDrainMs = 1000;
constexpr int kCloseStepMs = 10;

// The port's sizes and threshold are 16-bit.
int fit16(int32_t v)
{
    // Both ends are allowed: 32767 passes, 32768 raises the overflow error.
    if (v < INT16_MIN || v > INT16_MAX)
        raiseError(ErrOverflow);
    return v;
}

} // namespace

STDComm::STDComm(const PortOps& ops, Clock& clock) : clock_(clock), port_(ops, clock)
{
    objectCreated();
    // Length 0 makes a read return everything waiting. The port's own threshold starts at 0, so it
    // is set to 4 to agree with m_RThreshold.
    port_.setInputLen(0);
    port_.setRThreshold(4);
}

// Destroying port_ closes the device at once, without the wait for output that PortClose makes.
STDComm::~STDComm()
{
    objectDestroyed();
}

void STDComm::AddRef()
{
    addRef();
}

void STDComm::Release()
{
    release();
}

uint32_t STDComm::addRef()
{
    return ++refs_;
}

uint32_t STDComm::release()
{
    // The result of the decrement is kept because refs_ must not be read again: another thread may
    // drop the last reference and delete the object in between.
    const uint32_t left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

void STDComm::setMessageBoxCallback(std::function<void(const std::string&)> show)
{
    messageBox_ = std::move(show);
}

void STDComm::showMessage(const std::string& text)
{
    if (messageBox_)
        messageBox_(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

std::string STDComm::RWcomm(const std::string& StrAddr, const std::string& StrSubAddr, const std::string& StrCmdType,
                            const std::string& StrItem, const std::string& StrData, int16_t Inttry)
{
    int k = Inttry;
    // Zero or negative tries send nothing and give an empty text.
    if (k <= 0)
        return {};
    for (;;) {
        // Built anew on each pass from the current m_Protocol, so the frame and the three flags
        // agree even if the protocol changed during the last attempt.
        const Frame frame = makeFrame(m_Protocol, StrAddr, StrSubAddr, StrCmdType, StrItem, StrData);
        Mewtcolflg = frame.protocol == Protocol::Mewtocol;
        ModASCflg = frame.protocol == Protocol::ModbusAscii;
        ModRTUflg = frame.protocol == Protocol::ModbusRtu;
        if (frame.protocol == Protocol::ModbusRtu)
            m_SendBytes = frame.rtuBytes;
        m_LastItem = StrItem;
        if (!frame.sendable)
            return {};

        const AttemptContext ctx{port_,          clock_,      m_TimeOut,  m_EventsCheck, yield_,     ModRTUspeed,
                                 m_OutputBuffer, m_RecvBytes, m_LastItem, m_Owed,        quietSince_, k == 1};
        const Attempt attempt = runAttempt(ctx, frame);
        // An empty reply or the check-error marker is a failed attempt. With Inttry 3, k runs 3,
        // 2, 1; after the third failure the empty text or the marker itself is returned.
        const bool replied = !attempt.reply.empty() && attempt.reply != kCheckErrorMarker;
        if (replied || --k < 1)
            return attempt.reply;
    }
}

void STDComm::RecvBufClear()
{
    discardWaiting(port_, clock_, m_Owed, quietSince_);
}

void STDComm::SendBufClear()
{
    port_.discardOutput();
}

void STDComm::PortClose()
{
    if (!port_.isOpen())
        return;
    // Output that cannot leave (flow control held, device gone) is given up
    // after a while instead of hanging the host.
    const Millis limit = clock_.now() + kCloseDrainMs;
    // The yield callback runs on every round so that the host stays responsive; with 10 ms steps
    // there are at most about 100 rounds.
    while (port_.outputCount() != 0 && clock_.now() < limit) {
        if (yield_)
            yield_();
        clock_.sleep(kCloseStepMs);
    }
    if (port_.outputCount() != 0)
        port_.discardOutput();
    port_.close();
}

std::string STDComm::getInputBuffer()
{
    m_InputBuffer = port_.input();
    return m_InputBuffer;
}

void STDComm::setOutputBufSize(int32_t v)
{
    // Stored before the range check: a value that does not fit raises and leaves the port's size
    // alone, and the getter then brings this field back to the port's value.
    m_OutputBufSize = v;
    port_.setOutputBufSize(fit16(v));
}

int32_t STDComm::getOutputBufSize()
{
    m_OutputBufSize = port_.outputBufSize();
    return m_OutputBufSize;
}

void STDComm::setInputBufSize(int32_t v)
{
    m_InputBufSize = v;
    port_.setInputBufSize(fit16(v));
}

int32_t STDComm::getInputBufSize()
{
    m_InputBufSize = port_.inputBufSize();
    return m_InputBufSize;
}

void STDComm::setRThreshold(int32_t v)
{
    m_RThreshold = v;
    port_.setRThreshold(fit16(v));
}

int32_t STDComm::getRThreshold()
{
    m_RThreshold = port_.rThreshold();
    return m_RThreshold;
}

void STDComm::setFlow(const std::string& v)
{
    m_Flow = v;
    port_.setHandshaking(checkFlow(v));
}

std::string STDComm::getFlow()
{
    m_Flow = flowText(port_.handshaking());
    return m_Flow;
}

void STDComm::setPort(const std::string& v)
{
    m_Port = v;
    port_.setPortNumber(checkPortNumber(v, m_ComMsgCheck));
}

std::string STDComm::getPort()
{
    m_Port = "COM" + std::to_string(port_.portNumber());
    return m_Port;
}

std::string STDComm::GetNData(const std::string& StrRecv, int16_t n)
{
    return getNData(StrRecv, n);
}

int16_t STDComm::isDataNum(const std::string& StrRecv)
{
    // The namespace is needed here: the plain name would find this method and call itself without
    // end.
    return korvel::isDataNum(StrRecv);
}

bool STDComm::PortOpen()
{
    try {
        return openPort();
    } catch (const std::exception&) {
        // Whatever failed, a bad setting or the device itself, the port ends up closed. The caller
        // sees false when messages are silenced, else the one open error.
        port_.close();
        if (m_ComMsgCheck)
            return false;
        raiseError(ErrOpen);
    }
}

bool STDComm::openPort()
{
    // Closing first makes the new settings reach a freshly opened device, since open() does
    // nothing on an open port.
    port_.close();
    // No reply to what was sent before can come on the port opened anew.
    m_Owed.clear();
    const int number = checkPortNumber(m_Port, m_ComMsgCheck);
    if (number == 0)
        return false;
    port_.setPortNumber(number);

    LineSettings line;
    // Also sets ModRTUspeed to the gap that belongs to the rate, for example 10 for "9600".
    line.baud = checkBaudRate(m_BaudRate, ModRTUspeed);
    line.parity = checkParity(m_Pality);
    line.dataBits = checkDataBits(m_DataBit);
    line.stopBits = checkStopBits(m_StopBit);
    const int flow = checkFlow(m_Flow);
    // Reached only when all the texts have passed their checks. Handshaking goes separately
    // because setLineSettings keeps the port's own code.
    port_.setLineSettings(line);
    port_.setHandshaking(flow);

    port_.open();
    // An open device without the CTS signal counts as not usable: the port is closed again and
    // false is returned, with no error raised.
    if (port_.cts())
        return true;
    if (!m_ComMsgCheck)
        showMessage(kNoCtsMessage);
    port_.close();
    return false;
}

} // namespace korvel
