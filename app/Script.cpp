/*
 * Turns one line of a headless script into a ScriptCommand, without touching the game. The line
 * loses its comment, is split into words, and a Words cursor then hands those words out in order:
 * the first picks the command, and the parser for that command takes as many more as it needs.
 * Whatever is left over is an error. Each failure is thrown as a ScriptError, so a caller gets a
 * complete command, no command for a blank line, or a message. Whether a named object exists is
 * not checked here.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>

namespace cw {

namespace {

// The words of a line, a quoted `@"..."` name counting as one word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (at < line.size()) {
        if (blank(line[at])) {
            ++at;
            continue;
        }
        // The quotes are dropped but the '@' is kept, so `@"Big Cell"` becomes the one word `@Big
        // Cell` and point() can treat quoted and plain names alike. Only an '@' at the start of a
        // word opens a quoted name.
        if (line.substr(at, 2) == "@\"") {
            const auto close = line.find('"', at + 2);
            if (close == std::string_view::npos) throw ScriptError("unclosed quote in a name");
            std::string name(1, '@');
            name.append(line.substr(at + 2, close - at - 2));
            words.push_back(std::move(name));
            at = close + 1;
            continue;
        }
        const std::size_t start = at;
        while (at < line.size() && !blank(line[at])) ++at;
        words.emplace_back(line.substr(start, at - start));
    }
    return words;
}

// Cuts the line at its first '#' outside quotes: `tap @"Cell #2" # go` keeps the name whole and
// loses only ` # go`. This has to run before splitWords, which knows nothing of comments.
std::string_view withoutComment(std::string_view line) {
    // A '#' inside a quoted name is part of the name.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

// Reads the words of one command in turn.
class Words {
public:
    explicit Words(std::vector<std::string> words) : words_(std::move(words)) {}

    bool done() const { return next_ >= words_.size(); }
    // The reference points into `words_`, which never changes after construction, so it stays good
    // as long as this Words does. `what` names the missing item in the error message.
    const std::string& take(const char* what) {
        if (done()) throw ScriptError(std::string("missing ") + what);
        return words_[next_++];
    }
    double number(const char* what) {
        const std::string& w = take(what);
        double v = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars also reads "inf" and "nan", which would slip through later range checks or
        // break casts to integers, hence the isfinite test. Trailing characters are refused too,
        // as in "1.5s".
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
            throw ScriptError("bad number \"" + w + "\"");
        return v;
    }
    ScriptPoint point() {
        if (done()) throw ScriptError("missing point (X Y or @Name)");
        // Looks at the word without taking it: a name uses up one word, while a plain point leaves
        // it for number() to take, followed by a second one.
        const std::string& w = words_[next_];
        if (w.starts_with('@')) {
            ++next_;
            if (w.size() == 1) throw ScriptError("missing object name after @");
            return {{}, w.substr(1)};
        }
        const double x = number("point (X Y or @Name)");
        const double y = number("y of the point");
        return {{static_cast<float>(x), static_cast<float>(y)}, {}};
    }
    void finish() {
        if (!done()) throw ScriptError("unexpected \"" + words_[next_] + "\"");
    }

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

std::int64_t frameCount(Words& words) {
    const double n = words.number("frame count");
    // Any whole number is accepted however it is written, so "1e3" gives 1000 while "2.5" and "-1"
    // are refused. The upper bound keeps the cast to int64 within range.
    if (n < 0 || n != std::floor(n) || n > 1e12) throw ScriptError("bad frame count");
    return static_cast<std::int64_t>(n);
}

using Kind = ScriptCommand::Kind;

constexpr double kLongestRecording = 600;  // ten minutes of frames held at once is plenty

// Accepts 0 up to and including `longest`. The limit differs by command, so the caller passes it.
double duration(Words& words, double longest) {
    const double seconds = words.number("seconds");
    if (seconds < 0 || seconds > longest) throw ScriptError("bad duration");
    return seconds;
}

ScriptCommand command(Kind kind) {
    ScriptCommand c;
    c.kind = kind;
    return c;
}

ScriptCommand parseDump(Words& words) {
    static const std::map<std::string, Kind, std::less<>> kinds{
        {"store", Kind::DumpStore}, {"scene", Kind::DumpScene}, {"log", Kind::DumpLog}};
    const std::string& what = words.take("what to dump (store, scene or log)");
    const auto it = kinds.find(what);
    if (it == kinds.end()) throw ScriptError("cannot dump \"" + what + "\" (store, scene or log)");
    return command(it->second);
}

ScriptCommand parseCommand(const std::string& verb, Words& words) {
    static const std::map<std::string, Kind, std::less<>> pointerKinds{{"press", Kind::Press},
                                                                       {"move", Kind::Move},
                                                                       {"release", Kind::Release},
                                                                       {"tap", Kind::Tap}};
    if (auto it = pointerKinds.find(verb); it != pointerKinds.end()) {
        ScriptCommand c = command(it->second);
        c.points.push_back(words.point());
        return c;
    }
    if (verb == "drag") {
        ScriptCommand c = command(Kind::Drag);
        // Two separate statements, so that the start is sure to be read before the end; the order
        // of two calls used as arguments of one function would be unspecified.
        c.points.push_back(words.point());
        c.points.push_back(words.point());
        return c;
    }
    if (verb == "frames") {
        ScriptCommand c = command(Kind::Frames);
        c.frames = frameCount(words);
        return c;
    }
    if (verb == "seconds") {
        ScriptCommand c = command(Kind::Seconds);
        // At 60 frames a second this limit comes to 6e10 frames, which still fits the 64-bit count
        // made from it later.
        c.seconds = duration(words, 1e9);
        return c;
    }
    if (verb == "record") {
        ScriptCommand c = command(Kind::Record);
        c.file = words.take("file name");
        if (!c.file.ends_with(".gif")) throw ScriptError("a recording is a .gif file");
        c.seconds = duration(words, kLongestRecording);
        return c;
    }
    if (verb == "dump") return parseDump(words);
    if (verb == "screenshot") {
        ScriptCommand c = command(Kind::Screenshot);
        c.file = words.take("file name");
        if (!c.file.ends_with(".png")) throw ScriptError("a screenshot is a .png file");
        return c;
    }
    if (verb == "send") {
        ScriptCommand c = command(Kind::Send);
        c.points.push_back(words.point());
        // point() also accepts `X Y`, which has no object to receive a message, so a point without
        // a name is refused here.
        if (c.points[0].objectName.empty()) throw ScriptError("send needs an object, @Name");
        c.message = words.take("message name");
        return c;
    }
    if (verb == "key") {
        ScriptCommand c = command(Kind::Key);
        const std::string& name = words.take("key name (as escape or ctrl+z)");
        const auto key = Key::parse(name);
        if (!key) throw ScriptError("bad key \"" + name + "\" (modifiers are ctrl, shift, alt)");
        c.key = *key;
        return c;
    }
    if (verb == "copy") return command(Kind::Copy);
    if (verb == "paste") {
        ScriptCommand c = command(Kind::Paste);
        c.code = words.take("machine code");
        return c;
    }
    if (verb == "quit") return command(Kind::Quit);
    throw ScriptError("unknown command \"" + verb + "\"");
}

}  // namespace

std::optional<ScriptCommand> parseScriptLine(std::string_view line) {
    Words words(splitWords(withoutComment(line)));
    if (words.done()) return std::nullopt;
    const std::string verb = words.take("command");
    ScriptCommand command = parseCommand(verb, words);
    // Catches surplus words: `tap 1 2 3` parses as a tap at 1 2 and then fails on "3", rather than
    // quietly dropping it.
    words.finish();
    return command;
}

}  // namespace cw
