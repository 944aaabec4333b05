#pragma once
// The simulation's folder and the fixed names of the files the editor uses there.
#include <filesystem>

// The folder the editor works in: the current directory when a player runs it.
struct GameFolder {
    std::filesystem::path dir;
};

inline std::filesystem::path rosterPath(const GameFolder& folder) { return folder.dir / "roster.dat"; }
inline std::filesystem::path exchangePath(const GameFolder& folder) { return folder.dir / "vnokwing.dat"; }
inline std::filesystem::path simulationPath(const GameFolder& folder) { return folder.dir / "varnok.dat"; }
