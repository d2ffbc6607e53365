// Field validators of the column domains.
//
// Every generated `Validate` of a model calls one validator per column, in
// column order. A validator takes the column's value, the model's property
// name of the column (as the caller spells it, for example "Ctrlcemcode"), an
// optional list for its messages and the model being validated, which is kept
// as the object of each message line. It first clears `results` when given,
// so each call leaves only its own messages there, and returns whether the
// value is acceptable; the answer is the same with or without a list. A
// validator never raises and never changes the model.
//
// Three families: not blank (text domains), allowed values (the enumerated
// domains of CEMDomains.h) and accept all (numeric and date columns, which
// have no check). Stateless; safe from any thread as long as each thread
// passes its own list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cem/ddl/CEMDomains.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace rtl {
// Only pointers to the list appear below, so this declaration is enough to compile the header.
// Code that creates a list or reads its lines needs the full class definition as well.
class TStringList;
}  // namespace rtl

namespace zin {
// A derived model converts to zin::TCustomModel* only where the derived class is fully defined.
// The pointer is kept with each message line, so the model has to outlive any use of those
// objects.
class TCustomModel;
}  // namespace zin

namespace cem {

// The three families, which the named validators below bind to their domains.

// False when value is empty after trimming characters 0 to 32; then adds
// "<prop_name> may not be blank. Please enter a <prop_name>." to results.
bool ValidateNotBlank(std::string_view value, std::string_view prop_name, rtl::TStringList* results,
                      zin::TCustomModel* model);
// True at the first entry of allowed that equals value exactly; otherwise adds
// "'<value>' is not in the list of allowed <prop_name> values." to results.
bool ValidateAllowedValue(std::string_view value, std::span<const std::string> allowed,
                          std::string_view prop_name, rtl::TStringList* results,
                          zin::TCustomModel* model);
// Clears results and accepts.
bool ValidateAcceptAll(rtl::TStringList* results);

// Not-blank validators: false, with the message "<prop> may not be blank. Please enter a <prop>.",
// when the value is empty after trimming (a NullString value is blank).
bool ValidateVx4Alpha01Domain(const TVx4Alpha01Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Worked case: a value of two spaces with prop_name "Ctrlcemcode" trims to nothing, so the result
// is false and the list receives "Ctrlcemcode may not be blank. Please enter a Ctrlcemcode."
bool ValidateVx4Alpha05Domain(const TVx4Alpha05Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Trimming serves the test alone. The value comes in by const reference, so " A1 " is accepted and
// the caller's text keeps both spaces; a caller that wants trimmed text has to trim it before
// storing it.
bool ValidateVx4Alpha06Domain(const TVx4Alpha06Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The range 0 to 32 covers tab (9), line feed (10), carriage return (13) and space (32), so a
// value made only of these counts as blank. One character outside the range, such as "-", is
// enough to pass.
bool ValidateVx4Alpha10Domain(const TVx4Alpha10Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// results has no default, so a caller that needs just the answer passes nullptr for it. The model
// does default to nullptr, and message lines then carry a null object, which code reading the
// objects must expect.
bool ValidateVx4Alpha11Domain(const TVx4Alpha11Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Keep the default for model in this declaration; C++ rejects a definition that repeats it while
// the header is included.
bool ValidateVx4Alpha12Domain(const TVx4Alpha12Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Blankness is the whole test. Length is not measured, so a limit on the size of the text has to
// come from elsewhere.
bool ValidateVx4Alpha13Domain(const TVx4Alpha13Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Two calls that share one list leave only the second call's messages. If the first column is
// blank and the second is filled, the list ends up empty, so the caller must keep the first return
// value and copy its lines before the next call.
bool ValidateVx4Alpha150Domain(const TVx4Alpha150Domain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateVx4Alpha16Domain(const TVx4Alpha16Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// prop_name goes into the message twice, exactly as given. A misspelt name changes the message but
// not the result.
bool ValidateVx4Alpha20Domain(const TVx4Alpha20Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// A no-break space is not trimmed: in UTF-8 it is the bytes 194 and 160, both outside 0 to 32, so
// a value holding just that character counts as filled.
bool ValidateVx4Alpha36Domain(const TVx4Alpha36Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateVx4Alpha48Domain(const TVx4Alpha48Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateVx4Alpha60Domain(const TVx4Alpha60Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateVx4Alpha72Domain(const TVx4Alpha72Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Joining validator calls with && stops at the first false, so later columns are neither checked
// nor reported. Evaluate each call first and combine the answers afterwards when all messages are
// wanted.
bool ValidateVx4Alpha96Domain(const TVx4Alpha96Domain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Takes a view instead of a domain type, so a std::string or a literal can be passed directly. The
// view owns nothing: the text behind it must stay alive and unchanged until the call returns.
bool ValidateVx4MemoDomain(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvAllDescriptionDomain(const TQvAllDescriptionDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
// The whole text is tested as one value. Separators count as content, so "," alone passes, and
// entries inside the text are not examined one by one.
bool ValidateNameListValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvAllNamesDomain(const TQvAllNamesDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Line breaks alone do not fill the value: "\r\n" is blank because both characters are trimmed,
// while "\r\nA" passes.
bool ValidateCertificateListValue(std::string_view value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Binding a column to a validator of this group makes the column mandatory; a record that leaves
// it empty then fails.
bool ValidateQvAllSuffixDomain(const TQvAllSuffixDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvAllTitleDomain(const TQvAllTitleDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvAlphaUdfsDomain(const TQvAlphaUdfsDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The word Null in the name does not loosen the test. Empty text, or text made of spaces, is
// rejected as in the rest of the group.
bool ValidateQvCemcfAbbrNullDomain(const TQvCemcfAbbrNullDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Tests presence only. The content is not parsed as a format, so code that interprets it must
// still cope with text it cannot read.
bool ValidateQvDeednumberformatDomain(const TQvDeednumberformatDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model = nullptr);
// "10.2" and "unknown" are alike to this check: both are filled and both pass.
bool ValidateQvEsriVersionDomain(const TQvEsriVersionDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvIntermentformatDomain(const TQvIntermentformatDomain& value,
                                     std::string_view prop_name, rtl::TStringList* results,
                                     zin::TCustomModel* model = nullptr);
// The number is handled as text. "0" passes, because the digit has character code 48 and so lies
// above the trimmed range; it is not the character with code 0.
bool ValidateQvIntermentNumberDomain(const TQvIntermentNumberDomain& value,
                                     std::string_view prop_name, rtl::TStringList* results,
                                     zin::TCustomModel* model = nullptr);
// Coordinates are neither parsed nor checked for range: "abc" passes as readily as "41.5". Code
// that converts the text has to handle a failed conversion.
bool ValidateQvLongitudeLatitudeDomain(const TQvLongitudeLatitudeDomain& value,
                                       std::string_view prop_name, rtl::TStringList* results,
                                       zin::TCustomModel* model = nullptr);
// An empty view is legal input and gives false. A null char pointer is not, because building a
// std::string_view from one is undefined behaviour before the validator even starts.
bool ValidateQvLongDescrDomain(std::string_view value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Belongs to the text checks, not to the accept-all checks of the number columns: an empty value
// fails, and "12x" passes because no conversion is attempted.
bool ValidateQvNumericUdfsDomain(const TQvNumericUdfsDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateQvOccLevelDescriptionDomain(const TQvOccLevelDescriptionDomain& value,
                                         std::string_view prop_name, rtl::TStringList* results,
                                         zin::TCustomModel* model = nullptr);
bool ValidateQvPlotLevelDomain(const TQvPlotLevelDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Judges this value alone. The model argument serves as the object of the message lines, so a rule
// that ties two columns together has to sit in the caller.
bool ValidateQvPlotLevelDescrDomain(const TQvPlotLevelDescrDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
// A NullString value gives false here too, whatever the name suggests. A caller that means to
// allow null must skip the call for such a value.
bool ValidateQvPlotLevelNullDomain(const TQvPlotLevelNullDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateRolesDescrValue(std::string_view value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Any filled name passes; the check is stateless and looks up no user.
bool ValidateSysusernameDomain(const TSysusernameDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyAllCityDomain(const TSyAllCityDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Neither forbidden characters nor the existence of a file is checked, so code that opens the file
// still has to handle failure.
bool ValidateFileNameValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Accepts free text, unlike ValidateSyEvtTypeDomain below, which compares with a fixed list.
// Moving a domain from one group to the other changes both what passes and which message appears.
bool ValidateSyEvtCategoryDomain(const TSyEvtCategoryDomain& value, std::string_view prop_name,
                                 rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyEvtDescriptionDomain(const TSyEvtDescriptionDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
bool ValidateSyEvtProcessDomain(const TSyEvtProcessDomain& value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyEvtSourceDomain(const TSyEvtSourceDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyEvtSubcategoryDomain(const TSyEvtSubcategoryDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
bool ValidateSyEvtUserDomain(const TSyEvtUserDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyExcContextCodeDomain(const TSyExcContextCodeDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
// Line breaks inside or around the text do no harm as long as something else is present:
// "\nError\n" trims to "Error" and passes.
bool ValidateSyExcExceptionMessageDomain(const TSyExcExceptionMessageDomain& value,
                                         std::string_view prop_name, rtl::TStringList* results,
                                         zin::TCustomModel* model = nullptr);
// Whether the subcontext fits the context code is not decided here; each of the two codes is
// tested for presence on its own.
bool ValidateSyExcSubcontextCodeDomain(const TSyExcSubcontextCodeDomain& value,
                                       std::string_view prop_name, rtl::TStringList* results,
                                       zin::TCustomModel* model = nullptr);
bool ValidateSyExcUserMessageDomain(const TSyExcUserMessageDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);
// Colour syntax is not parsed, so "#FF0000", "red" and "zz" all pass.
bool ValidateSyHtmlColorDomain(const TSyHtmlColorDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyMaxCaptionDomain(const TSyMaxCaptionDomain& value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The address is neither parsed nor requested; a true result says only that some text was entered.
bool ValidateSyMaxUrlDomain(std::string_view value, std::string_view prop_name,
                            rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateFilePathValue(std::string_view value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyPropertyNameDomain(const TSyPropertyNameDomain& value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyRptFilterContextDomain(const TSyRptFilterContextDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model = nullptr);
bool ValidateSyRptFilterNameDomain(const TSyRptFilterNameDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Blank text is an error here, so a column bound to this check cannot use an empty value to mean
// that there is no filter.
bool ValidateRptFilterTextValue(std::string_view value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyOstrelCustomerIdDomain(const TSyOstrelCustomerIdDomain& value,
                                      std::string_view prop_name, rtl::TStringList* results,
                                      zin::TCustomModel* model = nullptr);
// The four level checks from here to Xlevel5 are independent. With level 2 filled and level 3
// blank, the call for level 3 returns false and the call for level 2 still returns true.
bool ValidateCemplotWithMapjoinsXlevel2Domain(const TCemplotWithMapjoinsXlevel2Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model = nullptr);
bool ValidateCemplotWithMapjoinsXlevel3Domain(const TCemplotWithMapjoinsXlevel3Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model = nullptr);
bool ValidateCemplotWithMapjoinsXlevel4Domain(const TCemplotWithMapjoinsXlevel4Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model = nullptr);
bool ValidateCemplotWithMapjoinsXlevel5Domain(const TCemplotWithMapjoinsXlevel5Domain& value,
                                              std::string_view prop_name, rtl::TStringList* results,
                                              zin::TCustomModel* model = nullptr);
bool ValidateQvListCemcfAnyimagesDomain(const TQvListCemcfAnyimagesDomain& value,
                                        std::string_view prop_name, rtl::TStringList* results,
                                        zin::TCustomModel* model = nullptr);
bool ValidateQvListCemplotLevelDescrsLevelDescrDomain(
    const TQvListCemplotLevelDescrsLevelDescrDomain& value, std::string_view prop_name,
    rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Upper case is not enforced and nothing is converted: "Salem" passes just like "SALEM".
bool ValidateQvListQvContactsCitystzipUpperDomain(
    const TQvListQvContactsCitystzipUpperDomain& value, std::string_view prop_name,
    rtl::TStringList* results, zin::TCustomModel* model = nullptr);

// Allowed-values validators: the value must equal one entry of the domain's list exactly;
// otherwise false with the message "'<value>' is not in the list of allowed <prop> values.".
bool ValidateVx4LogicalDomain(const TVx4LogicalDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Equality means no trimming and no case folding. Against a list that holds "Name", both "name"
// and "Name " fail, although a not-blank check would accept them.
bool ValidateQvGraveSearchByDomain(const TQvGraveSearchByDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// An empty value fails unless the list itself has an empty entry. With prop_name "Use" the line
// reads "'' is not in the list of allowed Use values.", not the message about blank fields.
bool ValidateQvIntermentuseDomain(const TQvIntermentuseDomain& value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// To offer a new choice, extend the domain's list first; until then the new value is rejected
// here.
bool ValidateQvRolesWorkspaceTypeDomain(const TQvRolesWorkspaceTypeDomain& value,
                                        std::string_view prop_name, rtl::TStringList* results,
                                        zin::TCustomModel* model = nullptr);
// The search stops at the first equal entry, so neither a repeated entry nor the order of the list
// changes the answer.
bool ValidateSyAllYnDomain(const TSyAllYnDomain& value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The const reference means that no default can be filled in here. A default has to be set on the
// model before validation, or an empty value is compared with the list as it stands.
bool ValidateSyAllYnDefYDomain(const TSyAllYnDefYDomain& value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Removing or respelling an entry of the list affects existing data: a record that still holds the
// old text fails the next time it is validated.
bool ValidateSyCharcaseDomain(const TSyCharcaseDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyCopymodeDomain(const TSyCopymodeDomain& value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyEvtTypeDomain(const TSyEvtTypeDomain& value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSyExcActionCodeDomain(const TSyExcActionCodeDomain& value, std::string_view prop_name,
                                   rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The whole value is compared, so a part of an entry, such as "Req" against "Required", does not
// match.
bool ValidateSyRequiredChoiceDomain(const TSyRequiredChoiceDomain& value,
                                    std::string_view prop_name, rtl::TStringList* results,
                                    zin::TCustomModel* model = nullptr);

// Accept-all validators of the numeric and date columns: clear results, return true.
bool ValidatePlotCountValue(rtl::Currency value, std::string_view prop_name,
                            rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Shares its parameter types with the plot count, money, care fee and square feet checks, so the
// compiler cannot notice when one is called for another's column. The answers agree as long as all
// of them accept everything.
bool ValidateAcreageValue(rtl::Currency value, std::string_view prop_name,
                          rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// A wider argument is narrowed before the call begins: 3000000000 from a 64-bit variable typically
// arrives as -1294967296 and still gives true. Keep the column's own type equal to this parameter.
bool ValidateIntegerValue(std::int32_t value, std::string_view prop_name, rtl::TStringList* results,
                          zin::TCustomModel* model = nullptr);
// ValidateAcceptAll receives the list alone. Value, property name and model have no influence on
// the answer; they let a numeric column be called in the same form as a text column.
bool ValidateMoneyValue(rtl::Currency value, std::string_view prop_name, rtl::TStringList* results,
                        zin::TCustomModel* model = nullptr);
bool ValidateCareFeeValue(rtl::Currency value, std::string_view prop_name,
                          rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// The 16-bit range ends at 32767. A larger int is converted on the way in, 40000 typically to
// -25536, and the true result gives no hint of it.
bool ValidateSmallIntValue(std::int16_t value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateSquareFeetValue(rtl::Currency value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Future and very old dates pass alike. Comparing two dates needs both values, and this call sees
// one.
bool ValidateLastEditDateValue(rtl::TDateTime value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateOccLastEditDateValue(rtl::TDateTime value, std::string_view prop_name,
                                  rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// Clearing the list is the one effect of this call. Replacing it with a plain true would leave the
// previous column's messages in a shared list.
bool ValidateDateValue(rtl::TDateTime value, std::string_view prop_name, rtl::TStringList* results,
                       zin::TCustomModel* model = nullptr);
// Zero and negative ids are accepted, and uniqueness is not tested.
bool ValidateIdValue(std::int32_t value, std::string_view prop_name, rtl::TStringList* results,
                     zin::TCustomModel* model = nullptr);
// A true result does not show that the referenced record exists.
bool ValidateReferenceIdValue(std::int32_t value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateColorValue(std::int32_t value, std::string_view prop_name, rtl::TStringList* results,
                        zin::TCustomModel* model = nullptr);
// Takes 64 bits, so 3000000000 arrives unchanged; narrowing the parameter to match the 32-bit id
// checks would lose such values.
bool ValidateEvtEntryIdValue(std::int64_t value, std::string_view prop_name,
                             rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateEvtEntryStampValue(rtl::TDateTime value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateExcMessageIdValue(std::int64_t value, std::string_view prop_name,
                               rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// A plain integer has no blank state, so a missing value that was turned into 0 cannot be told
// from a real 0 here.
bool ValidateGisLabelValue(std::int32_t value, std::string_view prop_name,
                           rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateRptFilterIdValue(std::int32_t value, std::string_view prop_name,
                              rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// A negative count is accepted, so code that uses the count must not take a true result as a lower
// bound.
bool ValidateOccAlertCountValue(std::int32_t value, std::string_view prop_name,
                                rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateListOccAlertCountValue(std::int32_t value, std::string_view prop_name,
                                    rtl::TStringList* results, zin::TCustomModel* model = nullptr);
bool ValidateListPlotAlertCountValue(std::int32_t value, std::string_view prop_name,
                                     rtl::TStringList* results, zin::TCustomModel* model = nullptr);
// A validator added beside these has to keep the shared contract: clear the list first, cope with
// a null list, and give the same answer either way.
bool ValidateListContactAlertCountValue(std::int32_t value, std::string_view prop_name,
                                        rtl::TStringList* results,
                                        zin::TCustomModel* model = nullptr);

}  // namespace cem
