/*
 * Pairs each error number with its fixed text and throws the two together as a ComError, so
 * callers need to pass only the number.
 */
#include "ComErrors.h"

namespace korvel {

const char* errorDescription(int number)
{
    switch (number) {
    case ErrPort:
        return "このプロパティにはCOM1～COM8までの値を代入してください。";
    case ErrBaud:
        return "このプロパティには 2400、4800、9600、19200 の何れかの値を代入してください";
    case ErrParity:
        return "このプロパティには None, Even or Odd を代入してください";
    case ErrDataBit:
        return "このプロパティには 7 or 8 を代入してください";
    case ErrStopBit:
        return "このプロパティには 1 or 2 を代入してください";
    case ErrFlow:
        return "このプロパティには None, Xon/Xoff, RTS/CTS, RTSXonXoff 中の一つを代入してください";
    case ErrOpen:
        return "通信コントロールの接続中に原因不明エラーが発生しました。";
    case ErrNotOpen:
        return "Communications port is not open.(通信ポートがオープンされていません！)";
    case ErrPortNumber:
        return "Invalid port number.(ポート番号が正しくありません！)";
    case ErrOverflow:
        return "Overflow.(オーバーフローしました！)";
    }
    // An unlisted number gets an empty text, not null, because raiseError() builds a std::string
    // from it and still throws the number.
    return "";
}

void raiseError(int number)
{
    throw ComError(number, errorDescription(number));
}

} // namespace korvel
