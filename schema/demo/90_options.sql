-- Demo organisation: the options row (the schema makes it). The web export
-- folder and a full export next are set by scripts/make-database --demo,
-- which knows where the database lies.
update QV_OPTIONS set ORGANIZATION_NAME = 'Springfield Cemetery Association',
                      PRIMARY_CONTACT = 'Renée Ortiz', TITLE = 'Office manager',
                      ADDRESS1 = '1200 Cemetery Road', ADDRESS2 = '', CITY = 'Springfield',
                      STATEPROV = 'IL', ZIPCODE = '62704', PHONENBR = '217-555-0150',
                      FAXNBR = '217-555-0151', DEFAULT_CITY = 'Springfield', DEFAULT_STATE = 'IL',
                      DEFAULT_ZIPCODE = '62704', OCCUPANTLEVELCAPTION = 'Level',
                      DEEDNUMBERFORMAT = '', DEFAULT_GRAVE_STATUS = 3, DEFAULT_WEB_EXPORT_YN = 'y';
commit;
