#pragma once
#include <string>

namespace cw {

// The system clipboard's text: what the player copied last, in this program or another.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty when the clipboard holds no text.
    virtual std::string text() = 0;
    virtual void setText(const std::string& text) = 0;
};

// A clipboard of the program's own, for runs with no system clipboard (headless, tests).
class MemoryClipboard : public Clipboard {
public:
    std::string text() override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

}  // namespace cw
