#pragma once

namespace kelvaro {

// The kind of on-screen keyboard a field asks for; on the desktop it sets the input hints.
enum class KeyboardKind { text, multiline, number, phone, email, url };

}  // namespace kelvaro
