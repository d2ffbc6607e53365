-- Demo organisation: the options row (the schema makes it). The web export
-- folder and a full export next are set by scripts/make-database --demo,
-- which knows where the database lies. Attached documents are copied into
-- the image folder as images are (the schema's default leaves them where they
-- lie), so that an attachment stays with the demo. Interment numbers are
-- unique over the organisation (the default use); the demo's occupants carry
-- none yet, so the counter starts at 1.
update QV_OPTIONS set ORGANIZATION_NAME = 'Springfield Cemetery Association',
                      PRIMARY_CONTACT = 'Renée Ortiz', TITLE = 'Office manager',
                      ADDRESS1 = '1200 Cemetery Road', ADDRESS2 = '', CITY = 'Springfield',
                      STATEPROV = 'IL', ZIPCODE = '62704', PHONENBR = '217-555-0150',
                      FAXNBR = '217-555-0151', DEFAULT_CITY = 'Springfield', DEFAULT_STATE = 'IL',
                      DEFAULT_ZIPCODE = '62704', OCCUPANTLEVELCAPTION = 'Level',
                      DEEDNUMBERFORMAT = '', DEFAULT_GRAVE_STATUS = 3, DEFAULT_WEB_EXPORT_YN = 'y',
                      DOCCOPYMODE = 'C', NEXT_INTERMENT_NUMBER = 1;
commit;
