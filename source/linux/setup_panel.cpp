#include "linux/setup_panel.h"

#include <utility>

namespace zt {

namespace {

constexpr int margin = 21;

GtkWidget* wrapped_label(int width_chars) {
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), width_chars);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_selectable(GTK_LABEL(label), FALSE);
  return label;
}

// A control without a text is hidden.
void set_text(GtkWidget* label, const std::string& text) {
  gtk_label_set_text(GTK_LABEL(label), text.c_str());
  gtk_widget_set_visible(label, !text.empty());
}

void set_button(GtkWidget* button, const std::string& text) {
  gtk_button_set_label(GTK_BUTTON(button), text.c_str());
  gtk_widget_set_visible(button, !text.empty());
}

}  // namespace

setup_panel::setup_panel(actions on) : on_(std::move(on)) {
  panel_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  g_object_ref_sink(panel_);

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16);
  gtk_container_set_border_width(GTK_CONTAINER(content), margin);
  icon_ = gtk_image_new();
  gtk_widget_set_valign(icon_, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(content), icon_, FALSE, FALSE, 0);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  title_ = wrapped_label(40);
  body_ = wrapped_label(50);
  detail_ = wrapped_label(50);
  gtk_style_context_add_class(gtk_widget_get_style_context(detail_), GTK_STYLE_CLASS_DIM_LABEL);
  spinner_ = gtk_spinner_new();
  gtk_widget_set_halign(spinner_, GTK_ALIGN_START);
  for (GtkWidget* part : {title_, body_, detail_, spinner_}) gtk_box_pack_start(GTK_BOX(column), part, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(content), column, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(panel_), content, TRUE, TRUE, 0);

  GtkWidget* footer = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(footer), margin / 2);
  sign_in_ = gtk_button_new();
  gtk_button_set_relief(GTK_BUTTON(sign_in_), GTK_RELIEF_NONE);
  primary_ = gtk_button_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(primary_), GTK_STYLE_CLASS_SUGGESTED_ACTION);
  dismiss_ = gtk_button_new();
  gtk_box_pack_start(GTK_BOX(footer), sign_in_, FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(footer), dismiss_, FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(footer), primary_, FALSE, FALSE, 0);
  for (GtkWidget* button : {sign_in_, primary_, dismiss_}) {
    gtk_widget_set_size_request(button, button == sign_in_ ? -1 : 120, 28);
    g_signal_connect(button, "clicked", G_CALLBACK(on_clicked), this);
  }
  gtk_box_pack_end(GTK_BOX(panel_), footer, FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(panel_), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
  gtk_widget_show_all(panel_);
}

// The window that shows the panel is destroyed first, and its buttons with it.
setup_panel::~setup_panel() { g_object_unref(panel_); }

void setup_panel::show_texts(const setup_panel_texts& texts) {
  gtk_image_set_from_icon_name(GTK_IMAGE(icon_), texts.error_icon ? "dialog-error" : "zentlow", GTK_ICON_SIZE_DND);
  gchar* title = g_markup_printf_escaped("<span size='large' weight='bold'>%s</span>", texts.title.c_str());
  gtk_label_set_markup(GTK_LABEL(title_), title);
  g_free(title);
  set_text(body_, texts.body);
  set_text(detail_, texts.detail);
  set_button(sign_in_, texts.sign_in_link);
  set_button(primary_, texts.primary_button);
  set_button(dismiss_, texts.dismiss_button);
  gtk_widget_set_visible(spinner_, texts.marquee);
  if (texts.marquee) {
    gtk_spinner_start(GTK_SPINNER(spinner_));
  } else {
    gtk_spinner_stop(GTK_SPINNER(spinner_));
  }
  // The focus goes to the default button: the primary one where there is one.
  gtk_widget_grab_focus(texts.primary_button.empty() ? dismiss_ : primary_);
}

std::string setup_panel::title() const { return gtk_label_get_text(GTK_LABEL(title_)); }

std::string setup_panel::body() const { return gtk_label_get_text(GTK_LABEL(body_)); }

std::string setup_panel::detail() const { return gtk_label_get_text(GTK_LABEL(detail_)); }

void setup_panel::on_clicked(GtkButton* button, gpointer self) {
  auto* panel = static_cast<setup_panel*>(self);
  const GtkWidget* clicked = GTK_WIDGET(button);
  if (clicked == panel->primary_) {
    panel->on_.try_again();
  } else if (clicked == panel->dismiss_) {
    panel->on_.dismiss();
  } else {
    panel->on_.sign_in();
  }
}

}  // namespace zt
