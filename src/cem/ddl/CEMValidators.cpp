/*
 * Checks single property values and reports a refused one as a line of text with its model
 * attached. The functions named after a type hold no rule of their own: text goes to
 * `ValidateNotBlank`, text with a fixed set of values to `ValidateAllowedValue`, and numbers and
 * dates to `ValidateAcceptAll`, which refuses nothing. The bool is the verdict; the results list
 * is optional and only explains it. Each call empties the list it is given before it checks, so a
 * caller that gathers messages over several properties must copy the lines out between calls.
 * Nothing is kept here from one call to the next.
 */
#include "cem/ddl/CEMValidators.h"

#include "rtl/StringList.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Gives each check an empty list, so that afterwards the list holds only lines of that check: none
// on success, one on refusal. Without this, a line left from an earlier failure would still stand
// beside a result of true. A null list means the caller wants only the bool.
void StartResults(rtl::TStringList* results) {
  if (results != nullptr) results->Clear();
}

}  // namespace

// Returns true when something remains of `value` after trimming. The trimmed text serves the test
// only and is not handed back, so " A " passes and the caller still holds it with its blanks. A
// value of three spaces trims to nothing and is refused, just as an empty one is.
bool ValidateNotBlank(std::string_view value, std::string_view prop_name, rtl::TStringList* results,
                      zin::TCustomModel* model) {
  // The list is emptied before `value` and `prop_name` are read. Both are views, so they must not
  // point into text that the same list holds.
  StartResults(results);
  // Trimming drops characters 0 to 32, so the NULL string counts as blank.
  const bool not_blank = !rtl::Trim(value).empty();
  // The line is built only when there is a list to take it. With a null list a blank value still
  // returns false, but without a message.
  if (!not_blank && results != nullptr) {
    // `prop_name` appears twice in the line and is shown to the reader as it stands. With "City"
    // the text becomes "City may not be blank. Please enter a City.", so callers should pass a
    // readable caption.
    std::string line(prop_name);
    line += " may not be blank. Please enter a ";
    line += prop_name;
    line += ".";
    // The model travels with the line as its object, so that whoever shows the list can tell which
    // model the message concerns. It is passed on as received and not looked into here, so the
    // check itself does not depend on it.
    results->AddObject(std::move(line), model);
  }
  return not_blank;
}

// Returns true when `value` equals one entry of `allowed` exactly. Nothing is trimmed and case
// counts: against a list of "Y" and "N", both "y" and "Y " are refused. An empty `value` passes
// only if the list has an empty entry, and an empty list refuses everything.
bool ValidateAllowedValue(std::string_view value, std::span<const std::string> allowed,
                          std::string_view prop_name, rtl::TStringList* results,
                          zin::TCustomModel* model) {
  // Emptying comes before the search because a match returns from inside the loop. Done later, a
  // successful check would leave the caller's old lines in place.
  StartResults(results);
  // The search runs from the front and stops at the first match, so duplicates in the list do no
  // harm and the order of the entries does not change the verdict.
  for (const std::string& entry : allowed) {
    if (entry == value) return true;
  }
  // Reached only when no entry matched. The list decides whether a message is written, not what is
  // returned.
  if (results != nullptr) {
    // The refused value is quoted as received, which makes stray blanks or an empty value visible.
    // For the value "X" and the name "Status" the line reads "'X' is not in the list of allowed
    // Status values." The permitted values themselves are not listed.
    std::string line = "'";
    line += value;
    line += "' is not in the list of allowed ";
    line += prop_name;
    line += " values.";
    results->AddObject(std::move(line), model);
  }
  return false;
}

// Stands for types that have no rule beyond what their C++ type can hold. It still takes the list,
// because a caller that reuses one list would otherwise find the previous property's message after
// a check that succeeded.
bool ValidateAcceptAll(rtl::TStringList* results) {
  StartResults(results);
  return true;
}

// The typed value is converted to a string view for the call, and the verdict depends on blankness
// alone, not on the length of the text. The other text validators follow the same pattern, so a
// change to the blank rule or its wording in `ValidateNotBlank` reaches all of them at once.
bool ValidateVx4Alpha01Domain(const TVx4Alpha01Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha05Domain(const TVx4Alpha05Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha06Domain(const TVx4Alpha06Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha10Domain(const TVx4Alpha10Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha11Domain(const TVx4Alpha11Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha12Domain(const TVx4Alpha12Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha13Domain(const TVx4Alpha13Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// A long value is judged like a short one: a single character above 32 anywhere in the text is
// enough to pass.
bool ValidateVx4Alpha150Domain(const TVx4Alpha150Domain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha16Domain(const TVx4Alpha16Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha20Domain(const TVx4Alpha20Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha36Domain(const TVx4Alpha36Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha48Domain(const TVx4Alpha48Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha60Domain(const TVx4Alpha60Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha72Domain(const TVx4Alpha72Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateVx4Alpha96Domain(const TVx4Alpha96Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Takes a plain view instead of a domain type. The text has to stay alive only during the call,
// since the message copies the property name into a string of its own and never includes the
// value. Line breaks and tabs fall within the trimmed characters, so a memo made up only of empty
// lines counts as blank.
bool ValidateVx4MemoDomain(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAllDescriptionDomain(const TQvAllDescriptionDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Accepts any text that is not blank. Whether the value occurs in some list of names is not looked
// up; compare the functions that call `ValidateAllowedValue`, which do search a list.
bool ValidateNameListValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAllNamesDomain(const TQvAllNamesDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateCertificateListValue(std::string_view value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAllSuffixDomain(const TQvAllSuffixDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAllTitleDomain(const TQvAllTitleDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvAlphaUdfsDomain(const TQvAlphaUdfsDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Despite "Null" in the name, an empty or blank value returns false here. A caller for which the
// property is optional has to decide that before calling.
bool ValidateQvCemcfAbbrNullDomain(const TQvCemcfAbbrNullDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvDeednumberformatDomain(const TQvDeednumberformatDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvEsriVersionDomain(const TQvEsriVersionDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvIntermentformatDomain(const TQvIntermentformatDomain& value,
                                     std::string_view prop_name, rtl::TStringList* results,
                                     zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvIntermentNumberDomain(const TQvIntermentNumberDomain& value,
                                     std::string_view prop_name, rtl::TStringList* results,
                                     zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The coordinate is handled as text. Something like "abc" passes, so a result of true does not
// promise that the value can be converted to a number or lies within a range.
bool ValidateQvLongitudeLatitudeDomain(const TQvLongitudeLatitudeDomain& value,
                                       std::string_view prop_name, rtl::TStringList* results,
                                       zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvLongDescrDomain(std::string_view value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The value arrives as text and is not parsed. "0" passes because it is a visible character, while
// an empty field is refused and not read as zero.
bool ValidateQvNumericUdfsDomain(const TQvNumericUdfsDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvOccLevelDescriptionDomain(const TQvOccLevelDescriptionDomain& value,
                                         std::string_view prop_name, rtl::TStringList* results,
                                         zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvPlotLevelDomain(const TQvPlotLevelDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvPlotLevelDescrDomain(const TQvPlotLevelDescrDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Refuses a blank value in the same way as `ValidateQvPlotLevelDomain`; the two differ only in the
// type they accept.
bool ValidateQvPlotLevelNullDomain(const TQvPlotLevelNullDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateRolesDescrValue(std::string_view value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSysusernameDomain(const TSysusernameDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyAllCityDomain(const TSyAllCityDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Checks that a name was given, nothing more. Characters that a file system would reject are not
// looked for, and the disk is not touched.
bool ValidateFileNameValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtCategoryDomain(const TSyEvtCategoryDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtDescriptionDomain(const TSyEvtDescriptionDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtProcessDomain(const TSyEvtProcessDomain& value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtSourceDomain(const TSyEvtSourceDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtSubcategoryDomain(const TSyEvtSubcategoryDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyEvtUserDomain(const TSyEvtUserDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyExcContextCodeDomain(const TSyExcContextCodeDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyExcExceptionMessageDomain(const TSyExcExceptionMessageDomain& value,
                                         std::string_view prop_name, rtl::TStringList* results,
                                         zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyExcSubcontextCodeDomain(const TSyExcSubcontextCodeDomain& value,
                                       std::string_view prop_name, rtl::TStringList* results,
                                       zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyExcUserMessageDomain(const TSyExcUserMessageDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The form of the colour is not examined: any visible text passes, whether or not a browser would
// understand it.
bool ValidateSyHtmlColorDomain(const TSyHtmlColorDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyMaxCaptionDomain(const TSyMaxCaptionDomain& value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyMaxUrlDomain(std::string_view value, std::string_view prop_name,
                            rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// Does no file access, so a path that does not exist passes as long as it is not blank. This also
// means that the call cannot fail because of a missing drive or missing rights.
bool ValidateFilePathValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyPropertyNameDomain(const TSyPropertyNameDomain& value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyRptFilterContextDomain(const TSyRptFilterContextDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyRptFilterNameDomain(const TSyRptFilterNameDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The filter text is not interpreted. True means only that there is some text, not that it forms a
// usable filter.
bool ValidateRptFilterTextValue(std::string_view value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateSyOstrelCustomerIdDomain(const TSyOstrelCustomerIdDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The levels 2 to 5 are judged one at a time, and no function sees its neighbours. If level 3 is
// blank while level 4 is filled, only the check of level 3 returns false, and it is up to the
// caller to relate the levels to each other.
bool ValidateCemplotWithMapjoinsXlevel2Domain(const TCemplotWithMapjoinsXlevel2Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateCemplotWithMapjoinsXlevel3Domain(const TCemplotWithMapjoinsXlevel3Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateCemplotWithMapjoinsXlevel4Domain(const TCemplotWithMapjoinsXlevel4Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateCemplotWithMapjoinsXlevel5Domain(const TCemplotWithMapjoinsXlevel5Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvListCemcfAnyimagesDomain(const TQvListCemcfAnyimagesDomain& value,
                                        std::string_view prop_name, rtl::TStringList* results,
                                        zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvListCemplotLevelDescrsLevelDescrDomain(
    const TQvListCemplotLevelDescrsLevelDescrDomain& value, std::string_view prop_name,
    rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

bool ValidateQvListQvContactsCitystzipUpperDomain(
    const TQvListQvContactsCitystzipUpperDomain& value, std::string_view prop_name,
    rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateNotBlank(value, prop_name, results, model);
}

// The permitted values come from `kVx4LogicalDomainValues`, which is passed as a span and
// therefore read in place, not copied. To accept a further value, extend that list; the function
// itself needs no change. The other validators with a fixed set work the same way, each with the
// list that its call names.
bool ValidateVx4LogicalDomain(const TVx4LogicalDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kVx4LogicalDomainValues, prop_name, results, model);
}

bool ValidateQvGraveSearchByDomain(const TQvGraveSearchByDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kQvGraveSearchByDomainValues, prop_name, results, model);
}

bool ValidateQvIntermentuseDomain(const TQvIntermentuseDomain& value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kQvIntermentuseDomainValues, prop_name, results, model);
}

bool ValidateQvRolesWorkspaceTypeDomain(const TQvRolesWorkspaceTypeDomain& value,
                                        std::string_view prop_name, rtl::TStringList* results,
                                        zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kQvRolesWorkspaceTypeDomainValues, prop_name, results, model);
}

bool ValidateSyAllYnDomain(const TSyAllYnDomain& value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyAllYnDomainValues, prop_name, results, model);
}

// Differs from `ValidateSyAllYnDomain` in its value type and in the list it names. No default is
// filled in: an empty value is looked up like any other and is refused unless the list contains an
// empty entry.
bool ValidateSyAllYnDefYDomain(const TSyAllYnDefYDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyAllYnDefYDomainValues, prop_name, results, model);
}

bool ValidateSyCharcaseDomain(const TSyCharcaseDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyCharcaseDomainValues, prop_name, results, model);
}

bool ValidateSyCopymodeDomain(const TSyCopymodeDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyCopymodeDomainValues, prop_name, results, model);
}

bool ValidateSyEvtTypeDomain(const TSyEvtTypeDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyEvtTypeDomainValues, prop_name, results, model);
}

bool ValidateSyExcActionCodeDomain(const TSyExcActionCodeDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyExcActionCodeDomainValues, prop_name, results, model);
}

// Blankness is not tested separately. When an empty value is not in the list, the message shows it
// as two quotes with nothing between them, not as the "may not be blank" text.
bool ValidateSyRequiredChoiceDomain(const TSyRequiredChoiceDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model) {
  return ValidateAllowedValue(value, kSyRequiredChoiceDomainValues, prop_name, results, model);
}

// The value, the name and the model are unnamed because nothing reads them; they keep the
// signature in line with the text validators. Zero and negative counts pass, as does a count with
// a fraction, which `Currency` can hold.
bool ValidatePlotCountValue(rtl::Currency, std::string_view, rtl::TStringList* results,
                            zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateAcreageValue(rtl::Currency, std::string_view, rtl::TStringList* results,
                          zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateIntegerValue(std::int32_t, std::string_view, rtl::TStringList* results,
                          zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Sets no lower or upper limit, so a negative amount is as acceptable as zero. A rule for amounts
// would also need the name and the model, which are ignored here, to write its message.
bool ValidateMoneyValue(rtl::Currency, std::string_view, rtl::TStringList* results,
                        zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateCareFeeValue(rtl::Currency, std::string_view, rtl::TStringList* results,
                          zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// A wider integer is converted to 16 bits before the function sees it, so a range check in here
// would come too late: 70000 arrives as 4464 (70000 - 65536). The caller has to check the range
// before the conversion.
bool ValidateSmallIntValue(std::int16_t, std::string_view, rtl::TStringList* results,
                           zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateSquareFeetValue(rtl::Currency, std::string_view, rtl::TStringList* results,
                             zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Any date passes, including 0, the start of the `TDateTime` scale, and dates in the future. True
// therefore does not show that a date was ever entered.
bool ValidateLastEditDateValue(rtl::TDateTime, std::string_view, rtl::TStringList* results,
                               zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateOccLastEditDateValue(rtl::TDateTime, std::string_view, rtl::TStringList* results,
                                  zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateDateValue(rtl::TDateTime, std::string_view, rtl::TStringList* results,
                       zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Zero and negative ids pass. Temporary negative keys are dealt with elsewhere: the unit of work
// replaces them in its key pass, and its partial applies refuse rows that still carry one.
bool ValidateIdValue(std::int32_t, std::string_view, rtl::TStringList* results,
                     zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateReferenceIdValue(std::int32_t, std::string_view, rtl::TStringList* results,
                              zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateColorValue(std::int32_t, std::string_view, rtl::TStringList* results,
                        zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Takes 64 bits, so an id above 2147483647 arrives whole. Passing it through `ValidateIdValue`
// instead would cut it to 32 bits.
bool ValidateEvtEntryIdValue(std::int64_t, std::string_view, rtl::TStringList* results,
                             zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateEvtEntryStampValue(rtl::TDateTime, std::string_view, rtl::TStringList* results,
                                zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateExcMessageIdValue(std::int64_t, std::string_view, rtl::TStringList* results,
                               zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateGisLabelValue(std::int32_t, std::string_view, rtl::TStringList* results,
                           zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateRptFilterIdValue(std::int32_t, std::string_view, rtl::TStringList* results,
                              zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Accepts whatever count it is given, negative ones included; the count is not compared with any
// actual number of alerts.
bool ValidateOccAlertCountValue(std::int32_t, std::string_view, rtl::TStringList* results,
                                zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateListOccAlertCountValue(std::int32_t, std::string_view, rtl::TStringList* results,
                                    zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

bool ValidateListPlotAlertCountValue(std::int32_t, std::string_view, rtl::TStringList* results,
                                     zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

// Like the other counts, this one cannot produce a message. The list is still worth passing when
// it is reused, since the call removes what the previous check left in it.
bool ValidateListContactAlertCountValue(std::int32_t, std::string_view, rtl::TStringList* results,
                                        zin::TCustomModel*) {
  return ValidateAcceptAll(results);
}

}  // namespace cem
