#pragma once
// The text of an input as a state holds it: the view that shows the input writes each change
// into it, the holder reads it when it acts. Shared, so a copied state keeps the same input.

#include <QString>
#include <memory>

namespace kelvaro {

struct TextController {
    explicit TextController(QString initial = {}) : text(std::move(initial)) {}
    QString text;
};

using TextControllerRef = std::shared_ptr<TextController>;

}  // namespace kelvaro
