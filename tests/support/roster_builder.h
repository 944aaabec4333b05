#pragma once
// Builds "roster.dat" images for tests: fields set by name, every other byte filled with noise.
#include <cstdint>
#include <string>
#include <string_view>

#include "roster/roster_layout.h"

using namespace varnok;

// A roster of SLOT_COUNT slots (or `size` bytes) whose bytes are all noise from seed; then every
// slot gets valid names, codes inside their tables (faces already in their saved form), switches
// of 0 or 1 and a phoenix byte other than 0, so that loading and saving it changes no byte.
std::string noiseRoster(unsigned seed, std::size_t size = SLOT_COUNT * SLOT_SIZE);

void putByte(std::string& roster, long position, std::uint8_t byte);
void putWord(std::string& roster, long position, std::uint16_t word);
// Writes the name's characters and one 0 byte.
void putName(std::string& roster, long position, std::string_view name);

void setSlotByte(std::string& roster, int slot, int offset, std::uint8_t byte);
void setSlotWord(std::string& roster, int slot, int offset, std::uint16_t word);
void setPilotName(std::string& roster, int slot, std::string_view name);
void setSquadronName(std::string& roster, int slot, std::string_view name);
void setWingmanByte(std::string& roster, int slot, int wingman, int offset, std::uint8_t byte);
void setWingmanName(std::string& roster, int slot, int wingman, std::string_view name);
std::uint8_t slotByte(const std::string& roster, int slot, int offset);
