#pragma once
// The guard on the language model's answer to a selection edit: cleans the answer, drops list
// bullets that nobody asked for, and rejects answers that are empty, far too long or lost too
// much of the selection.

#include <array>
#include <string>
#include <string_view>

namespace tessel::EditGuard {

// What to do with a model answer.
struct Verdict {
  enum class Kind { accept, reject, same, notInstruction };

  Kind kind = Kind::same;
  std::string text; // accept: the cleaned edit; reject: the reason code; otherwise empty

  static Verdict accept(std::string edited) { return {Kind::accept, std::move(edited)}; }
  static Verdict reject(std::string reason) { return {Kind::reject, std::move(reason)}; }
  static Verdict same() { return {Kind::same, {}}; }
  static Verdict notInstruction() { return {Kind::notInstruction, {}}; }

  bool operator==(const Verdict&) const = default;
};

// Read by the host only; the guard sets no bound on the selection.
inline constexpr int maxSelection = 2000;

// Words of a request that asks for a list.
inline constexpr std::array<std::string_view, 9> listWords{
    "箇条書き", "かじょうがき", "リスト", "項目", "点を付け", "点をつけ", "中黒", "なかぐろ", "・"};
inline constexpr std::string_view bullet = "・";

// The answer may have at most lengthFactor * n + lengthSlack characters for n selected ones.
inline constexpr std::size_t lengthFactor = 4;
inline constexpr std::size_t lengthSlack = 40;
// The share of the selection's letters that the answer must keep.
inline constexpr double minKeptShare = 0.6;

// Accepts, rejects ("empty", "length", "lost"), finds the edit equal to the selection, or finds
// that the model judged the request no edit ("NG"). Pure; never fails.
Verdict check(std::string_view selection, std::string_view instruction, std::string_view edited);

} // namespace tessel::EditGuard
