/*
 * Renders the room answer as one line of text, with message as a decimal number.
 */
#include "net/bodies/AllowPlayBody.h"

#include "net/bodies/TextForm.h"

namespace cardroom::net {

std::string AllowPlayBody::ToString() const {
    return "AllowPlay: " + TextForm::Bool(allowPlay) + ", RoomType: " + roomType +
           ", Message: " + std::to_string(message);
}

} // namespace cardroom::net
