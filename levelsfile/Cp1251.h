// Names in the levels file's code page, Windows-1251: conversion and the storable-name rule.
#pragma once

#include <string>

namespace brinova {

// Most characters (bytes) of a level's or a holder's name.
inline constexpr int NameWidth = 12;

// Whether a name can be stored in the file: at most NameWidth characters, each in
// Windows-1251 and none a control character. `reason` (Russian) says why not.
bool CanStoreName(const std::string& utf8, std::string* reason = nullptr);
// CanStoreName's reason for `character` (UTF-8) when a name has no room left for it.
std::string NoRoomReason(const std::string& character);

// Windows-1251 <-> UTF-8 for names; undefined bytes decode as U+FFFD.
std::string DecodeCp1251(const std::string& bytes);
// Throws std::invalid_argument for text that Windows-1251 cannot hold.
std::string EncodeCp1251(const std::string& utf8);

}  // namespace brinova
