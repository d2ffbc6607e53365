/*
 * Turns the map view's state into form posts. The public request methods first settle project_ and
 * the flags, then collect encoded fields, and the address is derived from project_ at that moment.
 * Each built post is kept in last_, against which CemeteryRequest checks for a repeat.
 */
#include "cem/ui/maps/QVGisMapRequest.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsUrl.h"

namespace cem {
namespace {

std::string Trimmed(std::string_view text) {
  // isspace is undefined for negative values, hence the unsigned char.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

void AppendSlash(std::string& text) {
  if (text.empty() || text.back() != '/') text += '/';
}

// Only the value is encoded; the name must be plain already.
std::string Field(const char* name, std::string_view value) {
  return std::string(name) + "=" + zin::UrlEncode(value);
}

// Each id encoded, the commas between kept as the site expects them.
std::string EncodedIdList(std::string_view ids) {
  std::string result;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = ids.find(',', start);
    // For the last id comma is npos, and the huge count makes substr take the rest. After a
    // trailing comma start equals the size, which substr accepts.
    result += zin::UrlEncode(ids.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    result += ',';
    start = comma + 1;
  }
  return result;
}

// The project as the site's folder name: in lower case, as the site names
// its folders, and percent-encoded, so that whatever the cemetery is called
// stays one segment of the path ("/", "?", "#" and blanks included).
std::string FolderSegment(std::string_view project) {
  std::string folder(project);
  std::transform(folder.begin(), folder.end(), folder.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "+" means a blank only in form data; in a path it would be a literal plus, so it is written as
  // "%20".
  return zin::StrReplaceAll(zin::UrlEncode(folder), "+", "%20");
}

}  // namespace

TQVGisMapRequests::TQVGisMapRequests(TQVGisOptions options) : options_(std::move(options)) {}

// "host/gis" and "Oak Hill" give "host/gis/oak%20hill/index.php".
std::string TQVGisMapRequests::SiteAddress(std::string_view gis_url, std::string_view project) {
  // The address is used as it was typed: a site's path may well tell the
  // case of its letters apart.
  std::string address(gis_url);
  AppendSlash(address);
  address += FolderSegment(project);
  AppendSlash(address);
  address += "index.php";
  return address;
}

// The fields must be encoded beforehand, as an "&" inside a value would split it here.
std::string TQVGisMapRequests::JoinFields(const std::vector<std::string>& fields) {
  std::string body;
  for (const std::string& field : fields) {
    if (!body.empty()) body += '&';
    body += field;
  }
  return body;
}

// An address of blanks counts as none. The trimming serves this test only.
bool TQVGisMapRequests::IsConfigured() const { return !Trimmed(options_.GisUrl).empty(); }

std::vector<std::string> TQVGisMapRequests::CommonFields() const {
  return {Field("labelid", options_.LabelId), Field("bubbleinfo", options_.BubbleInfo)};
}

// Address() reads project_, so callers set the project before they come here.
TQVGisPost TQVGisMapRequests::Remember(std::vector<std::string> fields) {
  last_ = TQVGisPost{Address(), JoinFields(fields)};
  return last_;
}

// Address and body are both compared, so changed options count as a new request, as does a locate
// or graves post sent in between.
std::optional<TQVGisPost> TQVGisMapRequests::CemeteryRequest(bool skip_repeat) {
  std::vector<std::string> fields = CommonFields();
  fields.insert(fields.begin(), "clearallsession=Yes");
  const TQVGisPost post{Address(), JoinFields(fields)};
  if (skip_repeat && post == last_) return std::nullopt;
  last_ = post;
  return post;
}

TQVGisPost TQVGisMapRequests::ShowMap(const std::string& level1_name) {
  project_ = level1_name;
  // With false the result always holds a post, so it can be dereferenced.
  return *CemeteryRequest(false);
}

TQVGisPost TQVGisMapRequests::LocateRequest(const std::string& level1_name,
                                            const std::string& geo_ids, const std::string& location,
                                            const std::string& session_guid) {
  // From now on RecordChanged answers true, until CemeteryPicked or Reset ends the locating.
  doing_locate_ = true;
  project_ = level1_name;
  std::vector<std::string> fields = CommonFields();
  // The IDs are encoded as one value here, unlike the id-by-id list of GravesRequest.
  fields.push_back(Field("geoid", geo_ids));
  fields.push_back(Field("color", options_.HighlightColor));
  fields.push_back(Field("sessionname", location));
  fields.push_back(Field("sessionid", session_guid));
  fields.insert(fields.begin(), "clearallsession=Yes");
  return Remember(std::move(fields));
}

TQVGisPost TQVGisMapRequests::GravesRequest(
    const std::string& level1_name, const std::string& geo_ids, const std::string& color_hex,
    const std::string& caption, const std::string& session_guid, bool add_result_to_current_map) {
  if (!level1_name.empty()) project_ = level1_name;
  std::vector<std::string> fields = CommonFields();
  fields.push_back("geoid=" + EncodedIdList(geo_ids));
  fields.push_back(Field("color", color_hex));
  fields.push_back(Field("sessionname", caption));
  fields.push_back(Field("sessionid", session_guid));
  // Without this field the post asks for no clearing, which is how the result is added to the
  // current map. The locating flag is not touched in either case.
  if (!add_result_to_current_map) fields.insert(fields.begin(), "clearallsession=Yes");
  return Remember(std::move(fields));
}

// Once the person has picked a cemetery, moving through records no longer changes the project;
// Reset lifts that.
bool TQVGisMapRequests::RecordChanged(const std::string& level1_name) {
  if (!map_changed_using_combo_) project_ = level1_name;
  return doing_locate_;
}

std::optional<TQVGisPost> TQVGisMapRequests::CemeteryPicked(const std::string& level1_name) {
  map_changed_using_combo_ = true;
  doing_locate_ = false;
  project_ = level1_name;
  // Uses the default skip_repeat, so picking the cemetery already posted yields nothing.
  return CemeteryRequest();
}

// The options and last_ are kept, so a later CemeteryRequest is still compared with the post sent
// before the reset.
void TQVGisMapRequests::Reset() {
  project_.clear();
  doing_locate_ = false;
  map_changed_using_combo_ = false;
}

}  // namespace cem
