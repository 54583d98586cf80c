// Checks of what an edition's configuration points at, made when it loads: a picture or icon
// that does not decode, and outside addresses the game may not open.
#pragma once

#include <filesystem>
#include <string>

// How closely art is checked: every byte of an edition's own files; our built assets (which the
// build makes and its tests decode) by their PNG chunks' checksums, which keeps start-up quick
// (an SVG by those of the PNG the build drew from it, beside it).
enum class ArtCheck { Whole, Checksums };

// Why the PNG or SVG file cannot be shown; empty when it decodes. A PNG's chunks (and with
// ArtCheck::Whole its compressed image) are checked, not its pixels; an SVG is parsed and
// drawn small.
std::string ArtProblem(const std::filesystem::path& file, ArtCheck check = ArtCheck::Whole);

// Why a configured web address may not be opened (only http and https); empty when it may.
std::string WebAddressProblem(const std::string& url);
// Why a store address form may not be used: it must be an http or https address, or an app
// store's own scheme, once "{id}" is replaced by an identifier; empty when it may.
std::string StoreFormProblem(const std::string& form);
