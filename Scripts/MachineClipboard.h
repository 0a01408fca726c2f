#pragma once
#include <optional>
#include <string>

#include "Scripts/MachineCode.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// Ctrl+C copies the level's machine to the clipboard as a machine code; Ctrl+V places the
// machine of a pasted code beside the units already on the board. A paste is all or nothing:
// a code for another level, a damaged one, one over the palette's allowances or one wanting a
// position that is taken or has no board cell places nothing, and the screen says why.
// During a run the machine copied is the one the run started from, and nothing is pasted.
// Lives on the main camera object, beside SaveLoad, Drop and PlayMenu.
class MachineClipboard : public Component {
public:
    static void declare(TypeBuilder<MachineClipboard>& t);

    void update() override;

    void copy();
    void paste();

private:
    bool running();
    std::optional<std::string> overAllowance(const MachineCode::Machine& machine);
    std::optional<std::string> blocked(const MachineCode::Machine& machine);
};

}  // namespace cw
