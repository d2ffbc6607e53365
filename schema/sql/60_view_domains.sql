-- The column types of the read-only views that no table column has: each view
-- column of such a type is cast to its domain, so that the domain catalogue
-- answers its length like any other. (The types of QV_LIST_CEMPLOT_LEVEL_DESCRS.
-- LEVEL_DESCR and QV_LIST_QV_CONTACTS.CITYSTZIP_UPPER would need names longer
-- than the 31 characters Firebird allows; those columns keep plain types.)
create domain CEMPLOT_WITH_MAPJOINS_XLEVEL2 as varchar(13);
create domain CEMPLOT_WITH_MAPJOINS_XLEVEL3 as varchar(13);
create domain CEMPLOT_WITH_MAPJOINS_XLEVEL4 as varchar(13);
create domain CEMPLOT_WITH_MAPJOINS_XLEVEL5 as varchar(13);
create domain QV_LIST_CEMCF_ANYIMAGES as varchar(1);
