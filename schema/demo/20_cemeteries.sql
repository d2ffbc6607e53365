-- Demo organisation: its two cemeteries, their image folder, their legacy
-- map list and their number counters. Level 1 of every grave holds the
-- cemetery's LEVEL1NAME.

-- The default image path of both cemeteries: the folder "images" beside the
-- database, into which attached images, documents and scans are copied.
-- scripts/make-database --demo, which knows where the database lies, makes
-- the folder and writes its full path here.
insert into CEMIMGSP (IMGSEARCHPATHNBR, IMGSEARCHPATH, LASTEDITDATE, LASTEDITUSER)
  values (1, 'images/', timestamp '2019-03-01 08:15:00', 'OFFICE');
set generator cemimgsp_ids to 1;

insert into CEMCF (CODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, COUNTY, LOCALUNIT,
                   DATEESTABLISHED, DATEESTABLISHEDEST, NBRPLOTS, ACREAGE, MAPTITLE, IMAGEFILE, IMGCODE,
                   LEGALDESCRIPTION, NOTES, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME,
                   SHOWSSN, PHONENBR, FAXNBR, ISPRIMARYCEMETERY, PRIMARYCONTACT, WEBSITE, ISACTIVE,
                   PHONEEXTENSION, DEFAULTIMGSEARCHPATHNBR, NAME_UPPER, SECUREDIMGSEARCHPATHNBR,
                   SHOWRESERVEDGRAVESYN, OSTRELLAID, NEXT_INTERMENT_NUMBER, CEMCFID, ALLOWADDGRAVESYN,
                   ALLOWEDITGRAVESYN, ALLOWEDITGRAVEADDRYN, ALLOWDELETEGRAVESYN, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 'Oak Hill Cemetery', '1200 Cemetery Road', '', 'Springfield', 'IL', '62704', 'Sangamon', '',
          date '1858-04-12', 'N', 2400, 31.5, 'Oak Hill overview', '', 0,
          'Part of the NE quarter of Section 22, Township 16 North.', 'Gates open dawn to dusk.',
          'OAKHILL', 'Section', 'Lot', 'Grave', '',
          'N', '217-555-0150', '217-555-0151', 'Y', 0, 'https://oakhill.example.org', 'Y',
          '', 1, 'OAK HILL CEMETERY', 0,
          'n', null, 1, 1, 'y',
          'y', 'y', 'y', timestamp '2019-03-01 08:30:00', 'OFFICE');
insert into CEMCF (CODE, NAME, ADDRESS1, ADDRESS2, CITY, STATEPROV, ZIPCODE, COUNTY, LOCALUNIT,
                   DATEESTABLISHED, DATEESTABLISHEDEST, NBRPLOTS, ACREAGE, MAPTITLE, IMAGEFILE, IMGCODE,
                   LEGALDESCRIPTION, NOTES, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME, LEVEL4NAME, LEVEL5NAME,
                   SHOWSSN, PHONENBR, FAXNBR, ISPRIMARYCEMETERY, PRIMARYCONTACT, WEBSITE, ISACTIVE,
                   PHONEEXTENSION, DEFAULTIMGSEARCHPATHNBR, NAME_UPPER, SECUREDIMGSEARCHPATHNBR,
                   SHOWRESERVEDGRAVESYN, OSTRELLAID, NEXT_INTERMENT_NUMBER, CEMCFID, ALLOWADDGRAVESYN,
                   ALLOWEDITGRAVESYN, ALLOWEDITGRAVEADDRYN, ALLOWDELETEGRAVESYN, LASTEDITDATE, LASTEDITUSER)
  values ('STM', 'St. Mary''s Cemetery', '45 Chapel Lane', '', 'Chatham', 'IL', '62629', 'Sangamon', '',
          date '1871-01-01', 'Y', 600, 6.25, 'St. Mary''s', '', 0,
          '', 'Parish cemetery; burials by arrangement with the parish office.',
          'STMARY', 'Block', 'Row', 'Space', '',
          'N', '217-555-0160', '', 'N', 0, '', 'Y',
          '', 1, 'ST. MARY''S CEMETERY', 0,
          'n', null, 1, 2, 'y',
          'y', 'y', 'y', timestamp '2019-03-01 08:45:00', 'OFFICE');

-- The scanned maps of the legacy map list, drawn by schema/demo/section-plan.py
-- into the folder "maps" beside the database; scripts/make-database --demo
-- writes their full paths here.
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 1, 1, 'Oak Hill overview', 'maps/oakhill/overview.png', timestamp '2019-03-02 09:00:00', 'OFFICE');
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME, LASTEDITDATE, LASTEDITUSER)
  values ('OAK', 2, 2, 'Sections 1-2 (1902 survey)', 'maps/oakhill/sections-1-2.png', timestamp '2019-03-02 09:05:00', 'OFFICE');
insert into CEMMAP (MAPCEMCODE, MAPCODE, MAPLISTORDER, MAPTITLE, MAPFILENAME, LASTEDITDATE, LASTEDITUSER)
  values ('STM', 1, 1, 'St. Mary''s', 'maps/stmary/plan.png', timestamp '2019-03-02 09:10:00', 'OFFICE');

-- Occupancy numbers (counter kind 3) handed out so far.
insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR) values ('OAK', 3, 104);
insert into CEMCNTRL (CTRLCEMCODE, CTRLTYPE, CTRLHIGHNBR) values ('STM', 3, 203);
commit;
