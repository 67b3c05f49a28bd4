/*
 * Constants shared by the package reader and writer: XML namespace URIs of the workbook,
 * relationship, drawing and package parts, the full type URIs that relationships carry, and the
 * content types written into the content types part. The writer adds relationships with these full
 * URIs and registers new parts under these content types. The reader instead matches relationship
 * kinds by their short last segment and accepts a main part only when its content type appears in
 * kWorkbookContentTypes.
 */
#pragma once

// Namespaces, relationship types and content types of spreadsheet packages.
namespace tamblor::sheets::types {

// The namespace of workbook and worksheet elements.
inline constexpr char kMainNamespace[] =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Bound to the "r" prefix when the writer adds a sheet's relationship id attribute.
inline constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The namespace of a drawing's root and anchor elements; kDrawingMainNamespace holds the shared
// picture elements such as the blip.
inline constexpr char kDrawingNamespace[] =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr char kDrawingMainNamespace[] =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
// An SVG drawing beside a picture's PNG: the blip's extension that names it.
inline constexpr char kSvgNamespace[] = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";
inline constexpr char kSvgBlipExtension[] = "{96DAC541-7B7A-43D3-8B79-37D633B846F1}";
// The namespaces of ".rels" parts and of the content types part.
inline constexpr char kPackageRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypesNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// Relationship types, written in full as each relationship's Type.
inline constexpr char kOfficeDocumentRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kWorksheetRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char kStylesRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kDrawingRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr char kImageRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr char kHyperlinkRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
// The two document property relationships; their parts are added for a new workbook.
inline constexpr char kAppPropertiesRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr char kCorePropertiesRelationship[] =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// Content types that Override entries of newly added parts use.
inline constexpr char kWorksheetContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr char kDrawingContentType[] =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr char kWorkbookContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr char kStylesContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
// The content type of every ".rels" part.
inline constexpr char kRelationshipsContentType[] =
    "application/vnd.openxmlformats-package.relationships+xml";
inline constexpr char kAppPropertiesContentType[] =
    "application/vnd.openxmlformats-officedocument.extended-properties+xml";
inline constexpr char kCorePropertiesContentType[] =
    "application/vnd.openxmlformats-package.core-properties+xml";

// The workbook part's content types that the application opens: workbook, macro-enabled
// workbook, template, macro-enabled template.
inline constexpr const char* kWorkbookContentTypes[] = {
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
    "application/vnd.ms-excel.template.macroEnabled.main+xml",
};

} // namespace tamblor::sheets::types
