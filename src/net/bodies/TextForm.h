#pragma once

// Small pieces of the records' debug texts, shared by every wire record.

#include <string>
#include <vector>

namespace cardroom::net::TextForm {

// "True" / "False", as the texts have always written booleans.
inline std::string Bool(bool value) {
    return value ? "True" : "False";
}

// The shortest text that reads back as the same float ("15000", "0.25").
std::string Float(float value);

// The items joined by `separator`; an empty list gives "".
std::string Join(const std::vector<std::string>& items, const std::string& separator);

template <class T> std::string JoinTexts(const std::vector<T>& items, const std::string& separator) {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const auto& item : items) {
        texts.push_back(item.ToString());
    }
    return Join(texts, separator);
}

} // namespace cardroom::net::TextForm
