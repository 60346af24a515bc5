// Texts the front end builds from its data: the search statement, the VIEW audit text, the
// overlay file name and the current document's path.
#pragma once

#include <cstdint>
#include <string>

#include "program/query_params.h"

// The statement that copies the matching rows into the hit table:
//   select * from <table> where (<condition>) AND <table>.app_seq = <seq, 6 wide> into temp HitTable
// (without the app_seq part when the set has no sequence filter). The condition stands in
// parentheses so that the sequence filter binds to all of it, and so that a condition ending
// in a number is not glued to the AND.
std::string HitSelectText(const QueryModuleParams& p, const char* where_clause, int16_t app_seq);

// The VIEW audit text: application[1,5], ".", the sequence number in three digits, "/",
// number[1,15]: 25 characters.
std::string ViewAuditText(const char* application, int16_t app_seq, const char* number);

// The overlay file name from app_def's overlay_file: a trailing "*" offers graphic overlays
// and is removed; ".FOV" is appended. False when the result does not fit 12 characters.
bool OverlayFileName(const char* overlay_file, std::string* name, int16_t* graphic);

// "\<dir>\<file>", both without trailing blanks.
std::string DocumentPath(const char* od_dir, const char* od_file);
