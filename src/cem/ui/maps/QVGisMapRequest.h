// The form posts of the web GIS map view, apart from the browser that sends
// them.
//
// `TQVGisMapRequests` keeps what the view remembers between requests (the
// cemetery whose page is shown, whether a grave is located, whether the
// person fixed the cemetery in the drop-down, the last post) and builds each
// request as an address and a form-urlencoded body. Every value of a body is
// URL-encoded; the Geo ID list of a graves request keeps its commas, each
// id being encoded on its own, because the site reads that list as written.
// Nothing is to be posted while no GIS address is configured: callers ask
// `IsConfigured` and show `kGisNotConfiguredText` instead. Plain values, no
// toolkit; UI thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cem {

inline constexpr const char* kGisNotConfiguredText =
    "You must setup your GIS URL in Edit Preferences.";
inline constexpr const char* kGisNoLocationText =
    "The selected plot(s) do not have a GIS Map location, and cannot be shown. The imported GIS "
    "File did not include this plot, please contact support if you need to add additional plots to "
    "your GIS map.";
inline constexpr const char* kGisContentTypeHeader = "application/x-www-form-urlencoded";

// The options the requests carry, read from the options record by the caller.
struct TQVGisOptions {
  std::string GisUrl;
  std::string LabelId;
  std::string BubbleInfo;
  // Highlight colour of a located grave as RRGGBB.
  std::string HighlightColor;
};

// One post: where it goes and the body sent.
struct TQVGisPost {
  std::string Url;
  std::string Body;
  bool operator==(const TQVGisPost&) const = default;
};

class TQVGisMapRequests {
 public:
  explicit TQVGisMapRequests(TQVGisOptions options = {});

  // The cemetery page: the GIS address as typed, "/", the project in lower
  // case and percent-encoded as one path segment, "/", "index.php" (no slash
  // doubled).
  static std::string SiteAddress(std::string_view gis_url, std::string_view project);
  // The body of "name=value" fields joined by "&".
  static std::string JoinFields(const std::vector<std::string>& fields);

  void SetOptions(TQVGisOptions options) { options_ = std::move(options); }
  const TQVGisOptions& Options() const { return options_; }
  bool IsConfigured() const;

  const std::string& Project() const { return project_; }
  bool DoingLocate() const { return doing_locate_; }
  bool MapChangedUsingComboBox() const { return map_changed_using_combo_; }
  // The last request built for sending (empty before the first).
  const TQVGisPost& Last() const { return last_; }
  // The address of the current project.
  std::string Address() const { return SiteAddress(options_.GisUrl, project_); }

  // The whole cemetery of the current project; nothing when it would repeat
  // the last post and `skip_repeat` is set.
  std::optional<TQVGisPost> CemeteryRequest(bool skip_repeat = true);
  // `ShowMap`: the given cemetery, always sent.
  TQVGisPost ShowMap(const std::string& level1_name);
  // One grave located and highlighted; `session_guid` is a new GUID in its
  // braced form.
  TQVGisPost LocateRequest(const std::string& level1_name, const std::string& geo_ids,
                           const std::string& location, const std::string& session_guid);
  // The graves of a filter: `level1_name` is the last plot's cemetery (or
  // empty to keep the project), `geo_ids` their comma list.
  TQVGisPost GravesRequest(const std::string& level1_name, const std::string& geo_ids,
                           const std::string& color_hex, const std::string& caption,
                           const std::string& session_guid, bool add_result_to_current_map);

  // A record was shown; true when it is to be located again, false for a
  // cemetery request.
  bool RecordChanged(const std::string& level1_name);
  // The person picked a cemetery in the drop-down.
  std::optional<TQVGisPost> CemeteryPicked(const std::string& level1_name);
  // `ShowMapOfPlotId` / `ReloadMapOfPlotId`: forget the project and flags.
  void Reset();

 private:
  std::vector<std::string> CommonFields() const;
  TQVGisPost Remember(std::vector<std::string> fields);

  TQVGisOptions options_;
  std::string project_;
  bool doing_locate_ = false;
  bool map_changed_using_combo_ = false;
  TQVGisPost last_;
};

}  // namespace cem
