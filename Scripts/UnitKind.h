#pragma once
#include <array>
#include <string_view>

namespace cw {

// The unit menus, in the order of the template fields that hold them (Drag).
inline constexpr std::array<std::string_view, 3> kUnitMenus{"UnitMenu1", "UnitMenu2", "UnitMenu3"};

// One unit kind as every editing and storage part names it: this table is the one place that
// knows a kind's template, polarity, menu, icon and record word. The scene object name of a
// placed unit is how the game tells its kind.
struct UnitKind {
    // What the third field of a saved unit record holds.
    enum class Colour { Polarity, None, Zero };

    std::string_view name;        // the placed unit's name
    std::string_view icon;        // its palette icon
    std::string_view prefab;      // its template
    std::string_view recordWord;  // its word in a saved board record
    std::string_view menu;        // the unit menu that configures it
    Colour colour;

    // Red or green, reversed by the menus and by an RP.
    constexpr bool hasPolarity() const { return colour == Colour::Polarity; }
    // The index of its menu in kUnitMenus.
    constexpr std::size_t menuIndex() const {
        std::size_t i = 0;
        while (i + 1 < kUnitMenus.size() && kUnitMenus[i] != menu) ++i;
        return i;
    }
};

// In the order a palette press is matched against them.
inline constexpr std::array<UnitKind, 7> kUnitKinds{{
    {"Pusher", "Pusher_icon", "Prefabs/PusherPrefab", "PushPull", "UnitMenu1",
     UnitKind::Colour::Polarity},
    {"Rotator", "Rotator_icon", "Prefabs/RotatorPrefab", "Rotator", "UnitMenu1",
     UnitKind::Colour::Polarity},
    {"Mover", "Mover_icon", "Prefabs/MoverPrefab", "Mover", "UnitMenu1",
     UnitKind::Colour::Polarity},
    {"Spinner", "Spinner_icon", "Prefabs/SpinnerPrefab", "Spiner", "UnitMenu1",
     UnitKind::Colour::Polarity},
    {"RP", "RP_icon", "Prefabs/RP_Prefab", "RP", "UnitMenu2", UnitKind::Colour::None},
    {"Switcher", "Switcher_icon", "Prefabs/SwitcherPrefab", "Switcher", "UnitMenu2",
     UnitKind::Colour::Zero},
    {"Swapper", "Swapper_icon", "Prefabs/SwapperPrefab", "Swapper", "UnitMenu3",
     UnitKind::Colour::Zero},
}};

inline const UnitKind* unitKindNamed(std::string_view name) {
    for (const UnitKind& k : kUnitKinds)
        if (k.name == name) return &k;
    return nullptr;
}

inline const UnitKind* unitKindOfRecord(std::string_view word) {
    for (const UnitKind& k : kUnitKinds)
        if (k.recordWord == word) return &k;
    return nullptr;
}

// Whether a unit of that name has a polarity of its own; names that are no kind (the
// generator, the collector) do not say otherwise.
inline bool lacksPolarity(std::string_view name) {
    const UnitKind* kind = unitKindNamed(name);
    return kind && !kind->hasPolarity();
}

inline std::size_t unitKindIndex(const UnitKind& kind) {
    return static_cast<std::size_t>(&kind - kUnitKinds.data());
}

}  // namespace cw
