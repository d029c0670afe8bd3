#pragma once

#include <string>

namespace cardroom::gameplay {

// Anything a speech bubble may be asked to show. The bubble shows text messages and picture messages and
// refuses every other kind by its TypeName.
class IBubbleMessage {
public:
    virtual ~IBubbleMessage() = default;
    virtual std::string TypeName() const = 0;
};

// A message holding a value of T: a text (std::string) or a picture (engine::Sprite).
template <class T> class IMessage : public IBubbleMessage {
public:
    virtual T GetMessage() const = 0;
    virtual void SetMessage(T value) = 0;
};

// A plain text, for the seats' own messages ("My Turn", "Swap!", "I Take!").
class StringMessage final : public IMessage<std::string> {
public:
    StringMessage() = default;
    explicit StringMessage(std::string text) : _text(std::move(text)) {}

    std::string GetMessage() const override { return _text; }
    void SetMessage(std::string value) override { _text = std::move(value); }
    std::string TypeName() const override { return "StringMessage"; }

private:
    std::string _text;
};

} // namespace cardroom::gameplay
