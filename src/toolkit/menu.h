// The pull-down menu: a horizontal bar whose items open vertical submenus,
// which may open submenus of their own. Items carry a name, a selection letter
// (the name's first letter unless given), a help text and a command code, and
// can be disabled.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/window.h"

namespace tk {

class MenuBar {
 public:
  struct Submenu;
  struct Item;
  // A deque, so that items handed out while the tree is built stay put.
  using ItemList = std::deque<Item>;
  struct Item {
    std::string name;
    int place = 1;  // bar: column within the bar's interior; submenu: row
    std::string help;
    int16_t code = 0;
    char letter = 0;  // upper case
    bool enabled = true;
    std::unique_ptr<Submenu> submenu;
  };
  struct Submenu {
    Rect interior;  // bottom follows from the items
    ItemList items;
  };

  // The bar's interior row and columns; the frame lies around it.
  explicit MenuBar(Rect barInterior) : bar_(barInterior) {}

  // `letter` 0 takes the first letter of the name.
  Item& AddBarItem(std::string name, int place, std::string help, int16_t code, char letter = 0);
  // Gives `parent` a submenu box with interior columns left..right from row top.
  Submenu& AttachSubmenu(Item& parent, int left, int top, int right);
  Item& AddItem(Submenu& menu, std::string name, int row, std::string help, int16_t code, char letter = 0);

  // Receives the help text of every newly highlighted item.
  void SetHelpHook(std::function<void(std::string_view)> hook) { helpHook_ = std::move(hook); }

  // Enables or disables the item with this code anywhere in the tree; false
  // when no item has it.
  bool SetEnabled(int16_t code, bool enabled);
  bool IsEnabled(int16_t code) const;
  const Item* Find(int16_t code) const;
  const ItemList& BarItems() const { return items_; }

  // Draws the framed bar with no item highlighted.
  void Draw(Ui& ui) const;
  // Fills the bar's frame and interior with `background`.
  void Erase(Ui& ui, Cell background) const;

  // Lets the user work in the menu until an item is chosen (its code) or the
  // menu is left (nothing). The bar keeps its highlighted item between runs.
  std::optional<int16_t> Run(Ui& ui);
  int16_t LastChosen() const { return lastChosen_; }

 private:
  class Session;
  Rect bar_;
  ItemList items_;
  std::function<void(std::string_view)> helpHook_;
  size_t barIndex_ = 0;
  int16_t lastChosen_ = 0;
};

}  // namespace tk
