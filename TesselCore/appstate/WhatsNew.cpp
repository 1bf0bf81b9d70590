/*
 * Holds the built-in announcement and derives other forms from it: the items for one device kind,
 * the further improvements cut into pages, and the major version read from the id. current() hands
 * out one shared constant, while itemsFor and morePages return separate copies, so none of the
 * methods alters the announcement they are called on. major and isMajor split the id the same way
 * and so agree on what its first part is.
 */
#include "TesselCore/appstate/WhatsNew.h"

#include <algorithm>

#include "TesselCore/base/DecimalInteger.h"
#include "TesselCore/base/SplitText.h"

namespace tessel {
namespace {

constexpr char versionSeparator = '.';

WhatsNew makeCurrent() {
  using Demo = WhatsNew::Item::Demo;
  return {
      .id = "2.0",
      .items =
          {
              {.demo = Demo::redesign,
               .title = "デザインを刷新",
               .detail = "アプリとキーボードの\n見た目を、\n新しくしました。"},
              {.demo = Demo::privacy,
               .title = "プライバシーを守る\nAI音声入力",
               .detail = "音声入力で、アプリに\n移らなくなりました。\n外部のAIサービスに\n声を送り"
                         "ません。",
               .link = std::string(WhatsNew::voicePrivacyLink)},
              {.demo = Demo::hand,
               .title = "左右を自動で切り替え",
               .detail =
                   "持ち替えると、\n左右が入れ替わります。\nスワイプで手動でも\n変えられます。"},
          },
      .more =
          {
              {"delete.left", "話している間も文字を消せます"},
              {"sparkles", "「えっと」や言い直しを整えます"},
              {"mic", "音声入力中の見た目を一新"},
              {"calendar", "カレンダーで日付を選べます"},
              {"number", "横の列の数字も変換できます"},
              {"textformat.size", "キーの文字の大きさを選べます"},
              {"square.grid.2x2", "横の列にボタンを置けます"},
              {"slider.horizontal.3", "マイキーボードを作れます"},
              {"keyboard", "かなや英字の打ち方を選べます"},
              {"text.bubble", "よく使う文言をその場で書けます"},
              {"hand.tap", "はじめの案内で操作を試せます"},
          },
  };
}

} // namespace

const WhatsNew& WhatsNew::current() {
  // Built on the first call, which the language makes thread-safe, and kept until exit, so callers
  // may hold on to the reference.
  static const WhatsNew news = makeCurrent();
  return news;
}

WhatsNew WhatsNew::itemsFor(bool isDuo) const {
  WhatsNew copy{.id = id, .more = more};
  std::ranges::copy_if(items, std::back_inserter(copy.items),
                       [&](const Item& item) { return isDuo || !item.duoOnly; });
  return copy;
}

std::vector<std::vector<WhatsNew::More>> WhatsNew::morePages() const {
  std::vector<std::vector<More>> pages;
  for (std::size_t start = 0; start < more.size(); start += morePerPage) {
    // Clamps the last page: 11 rows at 4 per page start at 0, 4 and 8, and the last stop is 11
    // instead of 12.
    const std::size_t stop = std::min(more.size(), start + morePerPage);
    pages.emplace_back(more.begin() + static_cast<std::ptrdiff_t>(start),
                       more.begin() + static_cast<std::ptrdiff_t>(stop));
  }
  return pages;
}

std::int64_t WhatsNew::major() const {
  const auto parts = nonEmptyParts(id, versionSeparator);
  // The emptiness check has to come first, since front() needs at least one part; "..." has none.
  return parts.empty() ? 0 : parseDecimalInteger(parts.front()).value_or(0);
}

bool WhatsNew::isMajor() const {
  const auto parts = nonEmptyParts(id, versionSeparator);
  if (parts.empty() || !parseDecimalInteger(parts.front())) {
    return false;
  }
  // A part that does not read gives an empty optional, which is not equal to 0, so "2.x" fails.
  // With "3" the range is empty and all_of is true.
  return std::all_of(parts.begin() + 1, parts.end(),
                     [](std::string_view part) { return parseDecimalInteger(part) == 0; });
}

} // namespace tessel
