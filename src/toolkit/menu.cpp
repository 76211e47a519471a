/*
 * Keeps a bar of items, each of which may own a tree of submenus, and runs it until an item's code
 * is chosen or the user leaves. One run holds a stack of open boxes above the bar's highlight;
 * each turn paints everything, reads one input and passes it to the mouse, bar or submenu handler.
 * A handler that returns a code ends the run, while an empty result means carry on unless left_
 * was set. The bar keeps its highlighted position and last chosen code between runs.
 */
#include "toolkit/menu.h"

#include <cctype>

namespace tk {
namespace {

// The boxes are framed like the bar: in the menu's text colour.
constexpr ColorSet kMenuBoxColors = [] {
  ColorSet colors = PromptColors;
  colors.frame = colors.text;
  return colors;
}();

// The cast matters for code-page-437 characters above 127: where char is signed they are negative,
// which toupper does not accept.
char UpperCase(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

char FirstLetter(const std::string& name) {
  for (char c : name) {
    if (c != ' ') return UpperCase(c);
  }
  return 0;
}

// A letter of 0 means the first character of the name that is not a space. New items start enabled
// and without a submenu.
MenuBar::Item MakeItem(std::string name, int place, std::string help, int16_t code, char letter) {
  const char shown = letter ? UpperCase(letter) : FirstLetter(name);
  return MenuBar::Item{std::move(name), place, std::move(help), code, shown, true, nullptr};
}

// The next enabled item after `from` in direction `step`, wrapping; `from`
// itself when no other is enabled, npos when none is.
size_t NextEnabled(const MenuBar::ItemList& items, size_t from, int step) {
  const size_t n = items.size();
  if (n == 0) return std::string::npos;
  size_t i = from;
  for (size_t tries = 0; tries < n; ++tries) {
    // Adding n before taking the remainder keeps the unsigned sum from going below zero. With 4
    // items, stepping -1 from item 0 gives (0 + 4 + 3) % 4 = 3. The last try comes back to the
    // starting item.
    i = (i + n + static_cast<size_t>(step + static_cast<int>(n))) % n;
    if (items[i].enabled) return i;
  }
  return from < n && items[from].enabled ? from : std::string::npos;
}

size_t FirstEnabled(const MenuBar::ItemList& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].enabled) return i;
  return std::string::npos;
}

// Searches depth first, testing an item before its submenu. If several items share a code, the
// first one met is the one found, and so the only one SetEnabled changes.
MenuBar::Item* FindIn(MenuBar::ItemList& items, int16_t code) {
  for (auto& item : items) {
    if (item.code == code) return &item;
    if (item.submenu) {
      if (auto* found = FindIn(item.submenu->items, code)) return found;
    }
  }
  return nullptr;
}

}  // namespace

MenuBar::Item& MenuBar::AddBarItem(std::string name, int place, std::string help, int16_t code, char letter) {
  items_.push_back(MakeItem(std::move(name), place, std::move(help), code, letter));
  return items_.back();
}

MenuBar::Submenu& MenuBar::AttachSubmenu(Item& parent, int left, int top, int right) {
  parent.submenu = std::make_unique<Submenu>();
  // The box starts with no rows, its bottom one above its top, and AddItem extends it. Attaching
  // again replaces the item's earlier submenu and destroys it.
  parent.submenu->interior = Rect{left, top, right, top - 1};
  return *parent.submenu;
}

MenuBar::Item& MenuBar::AddItem(Submenu& menu, std::string name, int row, std::string help, int16_t code,
                                char letter) {
  menu.items.push_back(MakeItem(std::move(name), row, std::move(help), code, letter));
  // Rows count from 1 inside the box: with top 5, an item on row 3 needs bottom 7. The maximum
  // lets items be added in any row order.
  menu.interior.bottom = std::max(menu.interior.bottom, menu.interior.top + row - 1);
  return menu.items.back();
}

bool MenuBar::SetEnabled(int16_t code, bool enabled) {
  Item* item = FindIn(items_, code);
  if (!item) return false;
  item->enabled = enabled;
  return true;
}

bool MenuBar::IsEnabled(int16_t code) const {
  const Item* item = Find(code);
  return item && item->enabled;
}

const MenuBar::Item* MenuBar::Find(int16_t code) const {
  // The cast only lets both callers share one search; FindIn changes nothing, and the result is
  // const again.
  return FindIn(const_cast<ItemList&>(items_), code);
}

void MenuBar::Draw(Ui& ui) const {
  const uint8_t text = ui.Attr(PromptColors.text);
  const uint8_t disabled = ui.Attr(PromptColors.disabled);
  ui.cells().FillRect(bar_, Cell{' ', text});
  DrawFrame(ui.cells(), bar_, Frame::MenuStyle, text);
  for (const Item& item : items_) {
    ui.cells().Write(bar_.left + item.place - 1, bar_.top, item.name, item.enabled ? text : disabled);
  }
}

// Reaches one cell beyond the bar on each side, so a frame around it goes too.
void MenuBar::Erase(Ui& ui, Cell background) const { ui.cells().FillRect(bar_.Grown(1), background); }

// One run of the menu: the bar's highlight and the stack of open submenus.
class MenuBar::Session {
 public:
  Session(MenuBar& bar, Ui& ui) : bar_(bar), ui_(ui) {}

  std::optional<int16_t> Run() {
    auto& items = bar_.items_;
    // The highlight stays where the last run left it, unless that item is gone or has since been
    // disabled.
    if (bar_.barIndex_ >= items.size() || !items[bar_.barIndex_].enabled) bar_.barIndex_ = FirstEnabled(items);
    if (bar_.barIndex_ == std::string::npos) {
      // With no enabled item there is nothing to run. The index goes back to 0 so that npos is not
      // left behind in the bar.
      bar_.barIndex_ = 0;
      return std::nullopt;
    }
    Highlighted();
    for (;;) {
      Paint();
      const Input in = ui_.ReadInput();
      if (in.kind == InputKind::Mouse) {
        if (auto chosen = OnMouse(in)) return Finish(*chosen);
        if (left_) return Finish(std::nullopt);
        continue;
      }
      // Whether a box is open decides which handler gets the key. An empty result alone does not
      // end the loop, because opening a submenu or moving the highlight gives one too.
      if (auto chosen = open_.empty() ? OnBarKey(in.key) : OnSubmenuKey(in.key)) return Finish(*chosen);
      if (left_) return Finish(std::nullopt);
    }
  }

 private:
  // The menu pointer leads into the bar's own tree, so submenus must not be replaced during a run.
  // The window belongs to the level and goes with it.
  struct Level {
    Submenu* menu;
    size_t index;
    std::unique_ptr<Window> window;
  };

  std::optional<int16_t> Finish(std::optional<int16_t> chosen) {
    while (!open_.empty()) CloseTop();
    // Drawn again without the highlight, once the boxes have put back what they covered.
    bar_.Draw(ui_);
    if (chosen) bar_.lastChosen_ = *chosen;
    return chosen;
  }

  Item& BarItem() { return bar_.items_[bar_.barIndex_]; }

  void Highlighted() {
    const Item& item = open_.empty() ? BarItem() : open_.back().menu->items[open_.back().index];
    if (bar_.helpHook_) bar_.helpHook_(item.help);
  }

  void Paint() {
    bar_.Draw(ui_);
    const Item& current = BarItem();
    ui_.cells().Write(bar_.bar_.left + current.place - 1, bar_.bar_.top, current.name,
                      ui_.Attr(PromptColors.highlight));
    // Painted from the first opened to the deepest, so a deeper box lies on top where two overlap.
    for (const Level& level : open_) {
      level.window->Redraw();  // the bar's frame shares a line with the first box
      PaintSubmenu(level);
    }
  }

  void PaintSubmenu(const Level& level) {
    const Rect& box = level.menu->interior;
    const uint8_t text = ui_.Attr(PromptColors.text), disabled = ui_.Attr(PromptColors.disabled);
    const uint8_t high = ui_.Attr(PromptColors.highlight);
    for (size_t i = 0; i < level.menu->items.size(); ++i) {
      const Item& item = level.menu->items[i];
      const int row = box.top + item.place - 1;
      const uint8_t attr = i == level.index ? high : (item.enabled ? text : disabled);
      // The whole row is filled first, so the highlight spans the box and not just the name; the
      // name is then cut to the box's width to keep it off the frame.
      ui_.cells().FillRect(Rect{box.left, row, box.right, row}, Cell{' ', attr});
      ui_.cells().Write(box.left, row, item.name.substr(0, static_cast<size_t>(box.Width())), attr);
    }
  }

  bool Open(Submenu& menu) {
    const size_t first = FirstEnabled(menu.items);
    WindowSetup setup;
    setup.interior = menu.interior;
    setup.colors = &kMenuBoxColors;
    setup.frame = Frame::MenuStyle;
    open_.push_back(Level{&menu, first == std::string::npos ? 0 : first, std::make_unique<Window>(ui_, setup)});
    if (first == std::string::npos) open_.back().index = menu.items.size();  // nothing to highlight
    Highlighted();
    return true;
  }

  void CloseTop() {
    open_.pop_back();  // the window restores what it covered
  }

  // Enter on an item: open its submenu or choose it.
  std::optional<int16_t> Activate(Item& item) {
    // The empty result tells the caller that nothing was chosen, and the run goes on.
    if (!item.enabled) return std::nullopt;
    if (item.submenu) {
      Open(*item.submenu);
      return std::nullopt;
    }
    return item.code;
  }

  void MoveBar(int step) {
    const size_t next = NextEnabled(bar_.items_, bar_.barIndex_, step);
    // npos must not reach barIndex_, since BarItem() indexes with it unchecked.
    if (next != std::string::npos) bar_.barIndex_ = next;
  }

  // A letter: the one enabled item with it acts at once; several take turns
  // being highlighted, starting after the current one.
  std::optional<int16_t> OnLetter(ItemList& items, size_t& index, char letter, bool atBar) {
    size_t matches = 0, next = std::string::npos;
    const size_t n = items.size();
    // The current item is looked at last. With 4 items, the highlight on 1 and matches at 1 and 3,
    // the order is 2, 3, 0, 1, so 3 is taken; the next press goes back to 1.
    for (size_t step = 1; step <= n; ++step) {
      const size_t i = (index + step) % n;
      if (items[i].enabled && items[i].letter == letter) {
        ++matches;
        if (next == std::string::npos) next = i;
      }
    }
    if (matches == 0) return std::nullopt;
    index = next;
    Highlighted();
    if (matches > 1) return std::nullopt;
    if (atBar) return Activate(BarItem());
    // Opening a submenu can move the levels in open_, and index may refer into one of them, so it
    // must not be used after this call.
    return Activate(items[index]);
  }

  std::optional<int16_t> OnBarKey(uint16_t k) {
    switch (k) {
      case key::Left: MoveBar(-1); Highlighted(); return std::nullopt;
      case key::Right: MoveBar(+1); Highlighted(); return std::nullopt;
      case key::Enter:
      case key::Down: return Activate(BarItem());
      case key::Esc: left_ = true; return std::nullopt;
      default: break;
    }
    // The low byte holds the typed character. Arrow and function keys have 0 there and fail the
    // test below.
    const char letter = static_cast<char>(std::toupper(k & 0xFF));
    if (std::isalnum(static_cast<unsigned char>(letter))) return OnLetter(bar_.items_, bar_.barIndex_, letter, true);
    return std::nullopt;
  }

  // Left or Right in the first submenu moves to the neighbouring bar item and
  // opens its submenu, as pull-down menus do.
  void SwitchBar(int step) {
    while (!open_.empty()) CloseTop();
    // The boxes are closed by now, so Highlighted() reports the bar item's help. A bar item
    // without a submenu is just highlighted.
    MoveBar(step);
    Highlighted();
    if (BarItem().submenu) Open(*BarItem().submenu);
  }

  std::optional<int16_t> OnSubmenuKey(uint16_t k) {
    Level& level = open_.back();
    auto& items = level.menu->items;
    // An index equal to the item count stands for no highlight, so this handler must test it
    // before indexing items.
    const bool hasCurrent = level.index < items.size();
    switch (k) {
      case key::Up:
      case key::Down:
        if (hasCurrent) {
          level.index = NextEnabled(items, level.index, k == key::Up ? -1 : +1);
          Highlighted();
        }
        return std::nullopt;
      case key::Home:
      case key::End:
        if (hasCurrent) {
          // Starting at the opposite end makes the first step wrap to the wanted one. With 5
          // items, Home starts at 4 and tests 0 first; End starts at 0 and tests 4 first.
          const size_t start = k == key::Home ? items.size() - 1 : 0;
          level.index = NextEnabled(items, start, k == key::Home ? +1 : -1);
          Highlighted();
        }
        return std::nullopt;
      case key::Enter: return hasCurrent ? Activate(items[level.index]) : std::nullopt;
      case key::Right:
        if (hasCurrent && items[level.index].submenu) return Activate(items[level.index]);
        SwitchBar(+1);
        return std::nullopt;
      case key::Left:
        // Left goes back to the parent box when there is one; from the first box it moves along
        // the bar.
        if (open_.size() > 1) {
          CloseTop();
          Highlighted();
        } else {
          SwitchBar(-1);
        }
        return std::nullopt;
      case key::Esc:
        CloseTop();
        Highlighted();
        return std::nullopt;
      default: break;
    }
    const char letter = static_cast<char>(std::toupper(k & 0xFF));
    if (std::isalnum(static_cast<unsigned char>(letter)) && hasCurrent)
      return OnLetter(items, level.index, letter, false);
    return std::nullopt;
  }

  std::optional<int16_t> OnMouse(const Input& in) {
    if (!ui_.MouseOn(MouseContext::Menus)) return std::nullopt;
    if (in.button == MouseButton::Right || in.button == MouseButton::Both) {
      // These buttons go back one level, and from the bar they leave the menu.
      if (open_.empty()) left_ = true; else CloseTop();
      return std::nullopt;
    }
    // The deepest open submenu under the pointer takes the click.
    for (size_t depth = open_.size(); depth-- > 0;) {
      // Refers to the submenu itself and not to its level, so it stays valid while deeper levels
      // are closed.
      Submenu& menu = *open_[depth].menu;
      if (!menu.interior.Contains(in.at)) continue;
      while (open_.size() > depth + 1) CloseTop();
      for (size_t i = 0; i < menu.items.size(); ++i) {
        if (menu.interior.top + menu.items[i].place - 1 != in.at.row || !menu.items[i].enabled) continue;
        open_.back().index = i;
        Highlighted();
        return Activate(menu.items[i]);
      }
      // A click on a disabled item or an empty row chooses nothing, though boxes deeper than this
      // one have been closed.
      return std::nullopt;
    }
    if (in.at.row == bar_.bar_.top) {
      for (size_t i = 0; i < bar_.items_.size(); ++i) {
        const Item& item = bar_.items_[i];
        const int start = bar_.bar_.left + item.place - 1;
        // A name is hit only on its own cells: with the bar's left at 2, place 3 and a name of 4
        // characters, columns 4 to 7. A click between names leaves open boxes as they are.
        if (in.at.col < start || in.at.col >= start + static_cast<int>(item.name.size()) || !item.enabled) continue;
        while (!open_.empty()) CloseTop();
        bar_.barIndex_ = i;
        Highlighted();
        return Activate(BarItem());
      }
      return std::nullopt;
    }
    while (!open_.empty()) CloseTop();  // a click elsewhere folds the menu up
    // The run is not over: the bar item keeps the highlight and its help is shown again.
    Highlighted();
    return std::nullopt;
  }

  MenuBar& bar_;
  Ui& ui_;
  std::vector<Level> open_;
  bool left_ = false;
};

std::optional<int16_t> MenuBar::Run(Ui& ui) {
  // Open boxes and left_ last for this run only, so every run starts on the bar with nothing open.
  Session session(*this, ui);
  return session.Run();
}

}  // namespace tk
