#pragma once
// What the Assistant window shows instead of its page when the web view cannot show one (its
// web process keeps ending): what happened, that tracking goes on, and buttons to try again or
// close the window. The texts are the setup panel's. Main thread only.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "ui/setup_panel_texts.h"

namespace zt {

class setup_panel {
 public:
  struct actions {
    std::function<void()> try_again;
    std::function<void()> dismiss;
    std::function<void()> sign_in;
  };

  explicit setup_panel(actions on);
  ~setup_panel();
  setup_panel(const setup_panel&) = delete;
  setup_panel& operator=(const setup_panel&) = delete;

  GtkWidget* widget() const { return panel_; }
  void show_texts(const setup_panel_texts& texts);

  // For tests: what the panel says, and its buttons.
  std::string title() const;
  std::string body() const;
  std::string detail() const;
  GtkButton* primary_button() const { return GTK_BUTTON(primary_); }
  GtkButton* dismiss_button() const { return GTK_BUTTON(dismiss_); }

 private:
  static void on_clicked(GtkButton* button, gpointer self);

  const actions on_;
  GtkWidget* panel_;
  GtkWidget* icon_;
  GtkWidget* title_;
  GtkWidget* body_;
  GtkWidget* detail_;
  GtkWidget* spinner_;
  GtkWidget* sign_in_;
  GtkWidget* primary_;
  GtkWidget* dismiss_;
};

}  // namespace zt
