#pragma once
// Direct access to the settings store beneath ASettings, for setting up
// values of kinds the program itself never writes.

#include <string>

// Prepares an isolated, empty store (on POSIX a fresh config folder).
void RawUseEmptyStore();
void RawRemoveKey();
bool RawKeyExists();
void RawWriteText(const char* name, const std::string& text);
void RawWriteBinary(const char* name, const std::string& bytes);
