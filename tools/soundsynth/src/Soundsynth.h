#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Renderer.h"

namespace cw::synth {

// Exit statuses of the command line.
constexpr int kExitWritten = 0;
constexpr int kExitCannotWrite = 1;
constexpr int kExitBadInput = 2;

// Reads and renders one parameter file. Throws std::runtime_error whose message starts with
// the file's name, then the JSON path or line of the problem.
Audio synthesiseFile(const std::filesystem::path& params);

// The command line `cellwork_soundsynth PARAMS.json OUT.wav`, arguments after the program
// name. Complaints go to `err`; on any error no WAV is left behind.
int runSoundsynth(const std::vector<std::string>& args, std::ostream& err);

}  // namespace cw::synth
