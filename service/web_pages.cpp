/*
 * Registers the browser pages on the client routes. These are the sign-in form and its post, the
 * blocked-site and blocked-application notices of focus sessions, the help and download pages, and
 * the recorded-time report at "/". A successful sign-in has the account store issue an activation
 * token and links to it. The report page renders build_report as HTML tables.
 */
#include "web_pages.h"

#include "client_routes.h"
#include "exchange.h"
#include "html.h"
#include "report.h"
#include "store.h"

namespace zentlow_service {

namespace {

// Where the client goes after a sign-in from this page: the report.
constexpr const char* kAfterActivationPath = "/";

// notice goes into the page unescaped as HTML, so callers pass only fixed markup or an empty
// string.
std::string sign_in_form(const std::string& notice) {
  return html_page("Sign in",
                   "<h1>Sign in to Zentlow</h1>" + notice +
                       "<form method=\"post\" action=\"/zev/sign_in\">"
                       "<p><label>Email <input name=\"email\" type=\"email\" required></label></p>"
                       "<p><label>Password <input name=\"password\" type=\"password\"></label></p>"
                       "<p><label>Two-factor code <input name=\"two_factor_auth_code\"></label></p>"
                       "<p><button type=\"submit\">Sign in</button></p></form>");
}

void sign_in(const httplib::Request& request, httplib::Response& response, Store& store) {
  const SignIn result = store.accounts().sign_in(request.get_param_value("email"),
                                                 request.get_param_value("password"),
                                                 request.get_param_value("two_factor_auth_code"));
  // Any outcome but signed_in answers 401 with the form again. two_factor_required gets its own
  // notice, so the user knows to add the code rather than retype the password.
  if (result.outcome != SignInOutcome::signed_in) {
    const char* notice = result.outcome == SignInOutcome::two_factor_required
                             ? "<p class=\"error\">Enter your two-factor code.</p>"
                             : "<p class=\"error\">Wrong email, password or code.</p>";
    reply_html(response, 401, sign_in_form(notice));
    return;
  }
  // The token is bound to the account and to "/", the path the client is sent to after activation.
  const std::string token = store.accounts().issue_token(result.account->id, kAfterActivationPath);
  // The link is escaped when written into the href attribute, as is the email in the heading.
  const std::string link = "zentlow://activate?token=" + token;
  reply_html(
      response, 200,
      html_page("Signed in", "<h1>Signed in as " + html_escape(result.account->email) +
                                 "</h1><p>Open Zentlow on this computer to finish:</p>"
                                 "<p><a id=\"activate\" href=\"" +
                                 html_escape(link) +
                                 "\">Activate Zentlow</a></p><p>The link works once, within 15 "
                                 "minutes.</p>"));
}

// The name comes from the request path, so it is escaped before it goes into the page.
std::string blocked_page(const char* kind, const std::string& name) {
  return html_page("Blocked", "<h1>Stay focused</h1><p>Zentlow blocked the " + std::string(kind) +
                                  " <strong class=\"blocked\">" + html_escape(name) +
                                  "</strong> during your focus session.</p>");
}

std::string table_rows(const std::vector<NamedTotal>& totals) {
  std::string rows;
  for (const auto& total : totals) {
    rows += "<tr><td>" + html_escape(total.name) + "</td><td class=\"time\">" +
            format_duration(total.seconds) + "</td></tr>";
  }
  return rows;
}

std::string report_page(Store& store) {
  std::string body = "<h1>Recorded time</h1>";
  for (const auto& report : build_report(store)) {
    body += "<h2>" + html_escape(report.account.email) + "</h2>";
    // An account without application totals gets only the notice, and no table is drawn for it.
    if (report.applications.empty()) {
      body += "<p>No recorded activity.</p>";
      continue;
    }
    body += "<table><tr><th>Application</th><th>Time</th></tr>" + table_rows(report.applications) +
            "</table>";
    // A site table is drawn only when at least one recorded address had a host.
    if (!report.sites.empty()) {
      body += "<table><tr><th>Site</th><th>Time</th></tr>" + table_rows(report.sites) + "</table>";
    }
  }
  return html_page("Report", body);
}

}  // namespace

void register_web_pages(ClientRoutes& routes, Store& store) {
  routes.get("/zev/activation", [](const httplib::Request&, httplib::Response& response) {
    reply_html(response, 200, sign_in_form(""));
  });
  routes.post("/zev/sign_in",
              [&store](const httplib::Request& request, httplib::Response& response) {
                sign_in(request, response, store);
              });
  // matches[1] is the text captured by (.+) after the prefix, such as the blocked address.
  routes.get("/focus/url/(.+)", [](const httplib::Request& request, httplib::Response& response) {
    reply_html(response, 200, blocked_page("site", request.matches[1]));
  });
  routes.get("/focus/app/(.+)", [](const httplib::Request& request, httplib::Response& response) {
    reply_html(response, 200, blocked_page("application", request.matches[1]));
  });
  // support_info from the query is shown escaped inside pre, which keeps its line breaks.
  routes.get("/quickhelp", [](const httplib::Request& request, httplib::Response& response) {
    reply_html(response, 200,
               html_page("Help",
                         "<h1>Zentlow help</h1><p>Send the details below to support "
                         "with a description of the problem.</p><pre>" +
                             html_escape(request.get_param_value("support_info")) + "</pre>"));
  });
  routes.get("/download", [](const httplib::Request&, httplib::Response& response) {
    reply_html(response, 200,
               html_page("Download",
                         "<h1>Download Zentlow</h1><p>On Linux, Zentlow is installed and updated by "
                         "your system's package manager from the Zentlow package repository: "
                         "updates arrive with the system's own.</p><p>On Windows, run the "
                         "<a href=\"/installers/ZentlowInstaller_X.exe\">Zentlow installer</a>.</p>"));
  });
  // Builds the whole report anew on each request, from every account in the store.
  routes.get("/", [&store](const httplib::Request&, httplib::Response& response) {
    reply_html(response, 200, report_page(store));
  });
}

}  // namespace zentlow_service
