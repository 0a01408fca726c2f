/*
 * Runs the command line: reads the parameter text, parses and renders it, then writes the WAV.
 * Input failures and write failures are caught apart so that each gets its own exit status.
 */
#include "Soundsynth.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ClipReader.h"
#include "Wav.h"

namespace cw::synth {

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file marks only `text` as failed, so it passes as
    // "" and is left to readClip.
    if (!in) throw std::runtime_error("cannot read the file");
    return text.str();
}

}  // namespace

Audio synthesiseFile(const std::filesystem::path& params) {
    try {
        return render(readClip(readText(params)));
    } catch (const std::exception& problem) {
        // Whatever the stage that failed, callers see one exception type with the path in front.
        throw std::runtime_error(params.string() + ": " + problem.what());
    }
}

int runSoundsynth(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: cellwork_soundsynth PARAMS.json OUT.wav\n";
        return kExitBadInput;
    }
    Audio audio;
    try {
        audio = synthesiseFile(args[0]);
    } catch (const std::exception& problem) {
        err << "cellwork_soundsynth: " << problem.what() << "\n";
        // A sound left from an earlier build would pass for this file's.
        std::error_code ignored;
        // The error_code form does not throw when there is no such file.
        std::filesystem::remove(args[1], ignored);
        return kExitBadInput;
    }
    try {
        writeWav(args[1], audio);
    } catch (const std::exception& problem) {
        err << "cellwork_soundsynth: " << problem.what() << "\n";
        return kExitCannotWrite;
    }
    return kExitWritten;
}

}  // namespace cw::synth
