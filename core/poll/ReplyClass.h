// How the monitor classifies the text that an exchange returned: by its first
// character.
#pragma once

#include <string>

namespace korvel {

enum class ReplyClass {
    Ack,        // code 6: data from the ninth character
    Nak,        // code 21: the controller's error code at the third character
    CheckError, // code 27: the library's check-code failure marker
    None,       // empty (no reply), or any other first character
};

ReplyClass ClassifyReply(const std::string& reply);

// The error code of a NAK reply (third character), or 0 when there is none.
char NakCode(const std::string& reply);

// NAK "5": the controller is being operated at its front keys.
inline constexpr char NakKeyOperation = '5';

} // namespace korvel
