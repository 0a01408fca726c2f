#include <iostream>

#include "Soundsynth.h"

// Renders one sound parameter file to a WAV; the build runs it for every file in
// content/Sounds.
int main(int argc, char** argv) {
    return cw::synth::runSoundsynth({argv + 1, argv + argc}, std::cerr);
}
